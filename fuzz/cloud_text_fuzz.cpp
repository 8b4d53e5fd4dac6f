// Feeds arbitrary bytes to the cloud save's text reader, as a profile with six equipped-skin
// entries and as one with none. Besides crashes and undefined behaviour (the sanitizers), it
// stops on a broken promise:
// - a refusal always comes with a one-line reason;
// - what is accepted lies inside every domain the reader promises;
// - what is accepted writes back to a text that reads back to the same save;
// - restoring it into lists of the receiving lengths and writing those gives the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "services/CloudText.h"

namespace {

using namespace md::cloud;

[[noreturn]] void broken(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "cloud_text_fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}

void check(std::string_view text, std::size_t tail) {
    std::string error;
    auto save = parse(text, tail, &error);
    if (!save) {
        if (error.empty() || error.find('\n') != std::string::npos) broken("bad refusal:", error);
        return;
    }
    if (save->gems < 0 || save->gems > kMaxCurrency || save->parts < 0 ||
        save->parts > kMaxCurrency || (save->tutorialCode | save->storyCode) & ~1)
        broken("accepted a value outside its domain");
    for (int b = 0; b < kBlockCount; ++b) {
        const auto& list = save->lists[b];
        const std::size_t count =
            b == kSkinCode ? tail : static_cast<std::size_t>(kBlocks[b].count);
        if (list.size() != count) broken("accepted a list of the wrong length:", kBlocks[b].name);
        for (std::int32_t v : list)
            if (v < kBlocks[b].min || v > kBlocks[b].max) broken("out of domain:", kBlocks[b].name);
    }
    const std::string written = write(*save);
    auto back = parse(written, tail, &error);
    if (!back) broken("written save does not read back:", error);
    if (!(*back == *save)) broken("written save reads back different");

    md::List<std::int32_t> lists[kBlockCount];
    ProfileView view;
    std::int32_t heads[4] = {};
    view.gems = &heads[0];
    view.parts = &heads[1];
    view.tutorialCode = &heads[2];
    view.storyCode = &heads[3];
    for (int b = 0; b < kBlockCount; ++b) {
        const std::size_t count =
            b == kSkinCode ? tail : static_cast<std::size_t>(kBlocks[b].count);
        for (std::size_t i = 0; i < count; ++i) lists[b].add(-1);
        view.lists[b] = &lists[b];
    }
    restore(*save, view);
    if (write(view) != written) broken("a restored profile writes a different text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(text, 6);
    check(text, 0);
    return 0;
}
