#pragma once
// `marrowdeep save ...`: look at and make profile files by hand.
//   save dump FILE                        prints the record in FILE as one JSON object
//   save write JSON OUT                   builds a record from the JSON file and writes it to OUT
//                                         (atomically)
//   save cloud-text PROFILE               prints PROFILE's cloud text, exactly the bytes a cloud
//                                         write stores
//   save from-cloud-text TEXTFILE PROFILE restores a cloud text into PROFILE as the game's
//                                         restore does (its local-only values stay; a missing
//                                         PROFILE starts as the new player) and writes it
//                                         atomically; a refused text leaves PROFILE untouched
#include <ostream>
#include <string>
#include <vector>

namespace md {

// `args` are the words after "save". Returns the exit code: 0 on success, 1 on any error, with
// one line on `err` saying what went wrong.
int runSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace md
