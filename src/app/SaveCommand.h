#pragma once
// `marrowdeep save ...`: look at and make profile files by hand.
//   save dump FILE        prints the record in FILE as one JSON object
//   save write JSON OUT   builds a record from the JSON file and writes it to OUT (atomically)
#include <ostream>
#include <string>
#include <vector>

namespace md {

// `args` are the words after "save". Returns the exit code: 0 on success, 1 on any error, with
// one line on `err` saying what went wrong.
int runSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace md
