// The flags as a user types them: numbers in decimal only, whole and within bounds, and every
// refusal says which flag wanted what.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/CommandLine.h"

namespace md {
namespace {

// Feeds argument lists to parseCommandLine and checks what comes back: the exit code, the filled
// options and the error text. An empty exit means the arguments were accepted, 2 is a usage error
// and 0 is what --help gives. The first test runs a table of number flags and looks only at
// acceptance and message; the second checks that accepted values land in the options and that
// absent flags leave the defaults.
struct Parsed {
    std::optional<int> exit;
    RunOptions options;
    std::string err;
};

Parsed parse(std::vector<const char*> args) {
    // The program name takes the argv[0] place, so {"--frames", "16"} is passed as three
    // arguments.
    args.insert(args.begin(), "marrowdeep");
    Parsed p;
    // Text written to out is dropped on return; only err is kept for the tests.
    std::ostringstream out, err;
    p.exit = parseCommandLine(static_cast<int>(args.size()), args.data(), p.options, out, err);
    p.err = err.str();
    return p;
}

TEST(CommandLine, NumbersAreWholeDecimalAndBoundedOrTheFlagIsRefused) {
    struct Case {
        std::vector<const char*> args;
        const char* error;  // the start of the message after "marrowdeep: "; empty: accepted
    };
    // Several cases sit right at a limit: 100000000 frames is accepted and 100000001 is not.
    // 9223372036854775808 is 2^63, one past the signed 64-bit range, and 18446744073709551616 is
    // 2^64, one past the unsigned range, so overflow has to be refused rather than wrapped to a
    // small number.
    const Case cases[] = {
        {{"--frames", "16"}, ""},
        {{"--frames", "0"}, ""},
        {{"--frames", "100000000"}, ""},
        {{"--frames", "abc"},
         "--frames: expected a whole number of frames from 0 to 100000000, got \"abc\""},
        {{"--frames", "0x10"}, "--frames: expected a whole number of frames"},
        {{"--frames", "1e3"}, "--frames: expected a whole number of frames"},
        {{"--frames", "+5"}, "--frames: expected a whole number of frames"},
        {{"--frames", "-1"}, "--frames: expected a whole number of frames"},
        {{"--frames", "2.5"}, "--frames: expected a whole number of frames"},
        {{"--frames", "100000001"}, "--frames: expected a whole number of frames"},
        {{"--frames", "9223372036854775808"}, "--frames: expected a whole number of frames"},
        {{"--frames", "99999999999999999999"}, "--frames: expected a whole number of frames"},
        {{"--seed", "0"}, ""},
        {{"--seed", "18446744073709551615"}, ""},
        {{"--seed", "-1"},
         "--seed: expected a whole number from 0 to 18446744073709551615, got \"-1\""},
        {{"--seed", "18446744073709551616"}, "--seed: expected a whole number"},
        {{"--seed", "0x10"}, "--seed: expected a whole number"},
        {{"--width", "640"}, ""},
        {{"--width", "0x280"}, "--width: expected a whole number of pixels from 320 to 7680"},
        {{"--height", "100"}, "--height: expected a whole number of pixels from 240 to 4320"},
        {{"--screenshot-every", "5", "shots"}, ""},
        {{"--screenshot-every", "0", "shots"},
         "--screenshot-every: expected a whole number of frames from 1"},
        {{"--screenshot-every", "5x", "shots"},
         "--screenshot-every: expected a whole number of frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Parsed p = parse(c.args);
        if (*c.error == '\0') {
            EXPECT_FALSE(p.exit) << p.err;
            EXPECT_TRUE(p.err.empty()) << p.err;
        } else {
            // An empty exit compares unequal to 2, so a bad value that was accepted fails here
            // too.
            EXPECT_EQ(p.exit, 2);
            // rfind from position 0 can match only at the very start, which makes this a prefix
            // test: the table may give just the beginning of a longer message.
            EXPECT_EQ(p.err.rfind(std::string("marrowdeep: ") + c.error, 0), 0u) << p.err;
        }
    }
}

TEST(CommandLine, TheValuesTakenAreTheOnesGiven) {
    Parsed p =
        parse({"--frames", "0016", "--seed", "18446744073709551615", "--width", "640", "--height",
               "480", "--screenshot-every", "7", "shots", "--headless", "--autoplay"});
    ASSERT_FALSE(p.exit) << p.err;
    // Leading zeros do not switch to octal: 0016 is 16, not 14.
    EXPECT_EQ(p.options.frames, 16);
    EXPECT_EQ(p.options.seed, UINT64_MAX);
    EXPECT_EQ(p.options.width, 640);
    EXPECT_EQ(p.options.height, 480);
    EXPECT_EQ(p.options.screenshotEvery, 7);
    EXPECT_EQ(p.options.screenshotDir, "shots");
    EXPECT_TRUE(p.options.headless);
    EXPECT_TRUE(p.options.autoplay);
    // Without the flags: the defaults, and no seed (a windowed run picks one).
    Parsed d = parse({});
    ASSERT_FALSE(d.exit);
    EXPECT_EQ(d.options.frames, -1);
    EXPECT_FALSE(d.options.seed);
    EXPECT_FALSE(d.options.autoplay);
    // Unknown flags and missing values are usage errors too.
    EXPECT_EQ(parse({"--bogus"}).exit, 2);
    EXPECT_EQ(parse({"--frames"}).exit, 2);
    EXPECT_EQ(parse({"--help"}).exit, 0);
}

}  // namespace
}  // namespace md
