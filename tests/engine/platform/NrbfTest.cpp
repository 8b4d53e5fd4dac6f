// The codec on a small record of every member kind. Streams are built byte by byte here, to
// reach the parts of the grammar our writer never produces and the faults a real file may have.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/platform/nrbf/Nrbf.h"

using namespace md;
using nrbf::IntList;
using nrbf::MemberType;
using nrbf::Record;

namespace {

// The same text names the lists in the root's member types and in each list's own class record. It
// is 126 characters long, so its length prefix still fits in one byte.
const std::string kList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// s String, n Int32, d Double, a List, t String, b List: a number right after a reference, and
// references at the end, so runs of nulls can be tried against both.
const nrbf::Schema& schema() {
    // Built once and shared by all tests. Member positions matter below: values and sharing tables
    // are indexed 0 for s up to 5 for b.
    static const nrbf::Schema s{"Lib, Version=1.0.0.0",
                                "Rec",
                                {{"s", MemberType::String},
                                 {"n", MemberType::Int32},
                                 {"d", MemberType::Double},
                                 {"a", MemberType::Int32List},
                                 {"t", MemberType::String},
                                 {"b", MemberType::Int32List}}};
    return s;
}

// Appends records to a string and returns itself, so a stream reads as one chain. It checks
// nothing about ids, counts or order, which is what lets the tests build broken streams.
struct Bytes {
    std::string s;
    Bytes& u8(int v) {
        s += static_cast<char>(v);
        return *this;
    }
    Bytes& i32(std::int32_t v) {
        // Lowest byte first. The cast to unsigned keeps the shift well defined for negative
        // numbers: -3 becomes FD FF FF FF.
        for (int k = 0; k < 4; ++k) u8(static_cast<std::uint32_t>(v) >> (8 * k) & 0xFF);
        return *this;
    }
    Bytes& f64(double v) {
        std::uint64_t bits;
        // Copies the bits rather than converting the value, so negative zero keeps its sign. The
        // low half goes first: 2.5 ends in the bytes 04 40.
        std::memcpy(&bits, &v, 8);
        i32(static_cast<std::int32_t>(bits));
        return i32(static_cast<std::int32_t>(bits >> 32));
    }
    Bytes& lps(std::string_view text) {
        std::size_t n = text.size();
        // Seven bits per byte, low group first, with the high bit set while more follow. A length
        // of 300 gives AC 02: 0x2C with the high bit set, then 300 >> 7 = 2.
        for (; n >= 0x80; n >>= 7) u8(static_cast<int>(n & 0x7F) | 0x80);
        u8(static_cast<int>(n));
        s += text;
        return *this;
    }

    // Header, library 2, the root's record up to its values.
    Bytes& prelude(std::int32_t rootId = 1, std::int32_t headerId = -1) {
        // The header names the root's id, and the class record below repeats it. Tests change one
        // of the two to make them disagree.
        u8(0).i32(rootId).i32(headerId).i32(1).i32(0);
        u8(12).i32(2).lps("Lib, Version=1.0.0.0");
        u8(5).i32(rootId).lps("Rec").i32(6);
        for (const char* n : {"s", "n", "d", "a", "t", "b"}) lps(n);
        // One binary type per member, in the order of the names: 1 for a string, 0 for a
        // primitive, 3 for a system class.
        u8(1).u8(0).u8(0).u8(3).u8(1).u8(3);
        // Only some types carry extra information, again in member order: Int32 for n, Double for
        // d, then a class name for each list. Strings add nothing here.
        u8(8).u8(6).lps(kList).lps(kList);
        // The id of the library record above. The values must follow directly, one per member.
        return i32(2);
    }
    Bytes& string(std::int32_t id, std::string_view text) { return u8(6).i32(id).lps(text); }
    Bytes& ref(std::int32_t id) { return u8(9).i32(id); }
    Bytes& null() { return u8(10); }
    // A list record with its full layout. It holds only a reference to the item array, which is a
    // separate record that the caller has to add.
    Bytes& listWithTypes(std::int32_t id, std::int32_t items, std::int32_t size, std::int32_t ver) {
        u8(4).i32(id).lps(kList).i32(3).lps("_items").lps("_size").lps("_version");
        // The first type is a primitive array and the other two are primitives. The three 8s after
        // them say Int32 for the array's elements, the size and the version.
        u8(7).u8(0).u8(0).u8(8).u8(8).u8(8);
        return ref(items).i32(size).i32(ver);
    }
    // A shorter list record that takes its member names and types from the object whose id is
    // given as layout.
    Bytes& listWithId(std::int32_t id, std::int32_t layout, std::int32_t items, std::int32_t size,
                      std::int32_t ver) {
        return u8(1).i32(id).i32(layout).ref(items).i32(size).i32(ver);
    }
    Bytes& array(std::int32_t id, std::vector<std::int32_t> items) {
        // The count comes from the vector, so it agrees with the items that follow.
        u8(15).i32(id).i32(static_cast<std::int32_t>(items.size())).u8(8);
        for (std::int32_t v : items) i32(v);
        return *this;
    }
    Bytes& end() { return u8(11); }
};

// s "hi" (id 3), n 7, d 2.5, a -> List 4 [4|2|6|5 6 0 0], t null, b null.
Bytes simpleStream() {
    Bytes b;
    // Six values in schema order. The two nulls are separate records here, not one run, because
    // that is the form the writer's output is compared with.
    b.prelude().string(3, "hi").i32(7).f64(2.5).ref(4).null().null();
    // The array is longer than the list's size: capacity 4, size 2. The two spare zeros are part
    // of the record and have to survive.
    b.listWithTypes(4, 5, 2, 6).array(5, {5, 6, 0, 0}).end();
    return b;
}

// The in-memory counterpart of simpleStream(). Change both together, since the writer test
// compares them byte for byte. Members t and b keep the nulls that emptyRecord() gives them.
Record sample() {
    Record r = nrbf::emptyRecord(schema());
    r.values[0] = std::optional<std::string>("hi");
    r.values[1] = std::int32_t{7};
    r.values[2] = 2.5;
    r.values[3] = std::optional<IntList>(IntList({5, 6, 0, 0}, 2, 6));
    return r;
}

std::optional<Record> read(const std::string& bytes, std::string* error = nullptr) {
    return nrbf::read(schema(), bytes, error);
}

// For lists that must be present: a member of another kind throws, and a null one must not be
// dereferenced. Tests for a null list look at the optional directly instead.
const IntList& list(const Record& r, int i) {
    return *std::get<std::optional<IntList>>(r.values[static_cast<std::size_t>(i)]);
}
// Returns the optional itself, so a null string can be told from an empty one.
const std::optional<std::string>& str(const Record& r, int i) {
    return std::get<std::optional<std::string>>(r.values[static_cast<std::size_t>(i)]);
}

}  // namespace

TEST(Nrbf, WriterLaysOutTheRecordAsTheRuntimeDoes) {
    // Root 1, library 2, then the root's objects in member order, then the arrays.
    auto written = nrbf::write(schema(), sample());
    ASSERT_TRUE(written);
    // Equal bytes also fix the numbering of objects: 3 for the string, 4 for the list and 5 for
    // its array.
    EXPECT_EQ(*written, simpleStream().s);

    std::string error;
    auto back = read(*written, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->values, sample().values);
    // -1 means that a member shares its object with no earlier member.
    EXPECT_EQ(back->sameAs, std::vector<int>(6, -1));
}

// Entry i of sameAs is the index of an earlier member whose object member i reuses. Each case
// starts from sample(), is written and read, and the reader's table is then compared with the
// expected one.
TEST(Nrbf, SharedObjectsAndTheEmptyStringRoundTrip) {
    struct Case {
        const char* name;
        std::function<void(Record&)> setup;
        std::vector<int> sameAs;  // what reading the written stream reports
    };
    const std::vector<Case> cases = {
        {"two empty strings are one object",
         [](Record& r) {
             // The setup leaves sameAs alone, yet reading reports member 4 as shared with 0. The
             // writer itself stores empty strings as one object, which it doesn't do for equal
             // non-empty text.
             r.values[0] = std::optional<std::string>("");
             r.values[4] = std::optional<std::string>("");
         },
         {-1, -1, -1, -1, 0, -1}},
        {"equal strings stay two objects",
         [](Record& r) { r.values[4] = std::optional<std::string>("hi"); },
         {-1, -1, -1, -1, -1, -1}},
        {"a list referenced twice",
         [](Record& r) {
             // Sharing needs both steps: the value is copied and the table points at its source.
             // The copy alone would be written as a second list.
             r.values[5] = r.values[3];
             r.sameAs = {-1, -1, -1, -1, -1, 3};
         },
         {-1, -1, -1, -1, -1, 3}},
        {"a string referenced twice",
         [](Record& r) {
             r.values[4] = r.values[0];
             r.sameAs = {-1, -1, -1, -1, 0, -1};
         },
         {-1, -1, -1, -1, 0, -1}},
        {"every reference null",
         [](Record& r) { r = nrbf::emptyRecord(schema()); },
         {-1, -1, -1, -1, -1, -1}},
        {"NaN, an empty list and a non-zero tail",
         [](Record& r) {
             r.values[2] = std::nan("");
             r.values[3] = std::optional<IntList>(IntList());
             // Size 1 over three stored items, with a negative version. The items 2 and 3 lie
             // beyond the size but must come back as well.
             r.values[5] = std::optional<IntList>(IntList({1, 2, 3}, 1, -4));
         },
         {-1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        Record r = sample();
        c.setup(r);
        std::string error;
        auto bytes = nrbf::write(schema(), r, &error);
        ASSERT_TRUE(bytes) << c.name << ": " << error;
        auto back = read(*bytes, &error);
        ASSERT_TRUE(back) << c.name << ": " << error;
        EXPECT_EQ(back->sameAs, c.sameAs) << c.name;
        for (std::size_t i = 0; i < r.values.size(); ++i) {
            if (i == 2) {
                double a = std::get<double>(r.values[i]), b = std::get<double>(back->values[i]);
                // NaN is not equal to itself, so the double is compared by its bytes.
                EXPECT_EQ(std::memcmp(&a, &b, 8), 0) << c.name << ": the double's bits";
            } else {
                EXPECT_EQ(back->values[i], r.values[i]) << c.name << ": member " << i;
            }
        }
        // The reader's sharing table written again gives the same bytes.
        EXPECT_EQ(nrbf::write(schema(), *back), bytes) << c.name;
    }
}

TEST(Nrbf, ReaderTakesTheWholeGrammarOfTheRuntime) {
    // A forward string reference, a run of nulls, and an array that comes before its list.
    Bytes b;
    // Member by member: s refers to string 6 before it is defined, n is -3, d is negative zero, a
    // is covered by a run of one null, t defines string 6 in place, and b refers to list 3.
    b.prelude().ref(6).i32(-3).f64(-0.0).u8(13).u8(1).string(6, "x").ref(3);
    b.array(9, {4, 5}).listWithTypes(3, 9, 2, 1).end();
    std::string error;
    auto r = read(b.s, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(str(*r, 0), std::optional<std::string>("x"));
    // The text is stored at t, but the table still points from the later member to the earlier
    // one, so t is reported as sharing with s.
    EXPECT_EQ(r->sameAs, (std::vector<int>{-1, -1, -1, -1, 0, -1}));
    EXPECT_FALSE(std::get<std::optional<IntList>>(r->values[3]).has_value());
    EXPECT_EQ(list(*r, 5).backingItems(), (std::vector<int>{4, 5}));
    // Negative zero compares equal to zero, so only the sign bit shows that it was kept.
    EXPECT_TRUE(std::signbit(std::get<double>(r->values[2])));

    // ObjectNullMultiple with a 4-byte count; two lists, each with its own full metadata.
    Bytes c;
    // Here a refers to list 3 and b to list 4, with t between them covered by a run of one null.
    c.prelude().null().i32(0).f64(0).ref(3).u8(14).i32(1).ref(4);
    c.listWithTypes(3, 5, 0, 0).listWithTypes(4, 6, 1, 0).array(5, {}).array(6, {8}).end();
    auto r2 = read(c.s, &error);
    ASSERT_TRUE(r2) << error;
    EXPECT_EQ(list(*r2, 3).capacity(), 0u);
    EXPECT_FALSE(str(*r2, 4).has_value());
    EXPECT_EQ(list(*r2, 5).backingItems(), (std::vector<int>{8}));
    EXPECT_EQ(list(*r2, 5).size(), 1u);
}

// Each case builds a stream with one fault and names a part of the message it must cause. Several
// streams stop right after the fault, so the reader has to report it before it notices the missing
// end.
TEST(Nrbf, ReaderRefusesMalformedStreamsWithOneLineSayingWhy) {
    // A list's class record without its values, so that a case can put something other than a
    // reference in the place of _items.
    auto layoutOnly = [](Bytes& b, std::int32_t id) {
        b.u8(4).i32(id).lps(kList).i32(3).lps("_items").lps("_size").lps("_version");
        b.u8(7).u8(0).u8(0).u8(8).u8(8).u8(8);
    };
    // Fills the first three members. The caller still owes values for a, t and b.
    auto values = [](Bytes& b) { b.prelude().null().i32(0).f64(0); };  // s, n, d
    struct Case {
        const char* name;
        std::function<std::string()> stream;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"an id used twice",
         [&] {
             Bytes b;
             // The string takes id 3, and the list that follows claims it again.
             b.prelude().string(3, "x").i32(0).f64(0).ref(3).null().null();
             b.listWithTypes(3, 5, 0, 0).array(5, {}).end();
             return b.s;
         },
         "object id 3 is used twice"},
        {"an object nothing refers to",
         [&] {
             Bytes b = simpleStream();
             // Takes off the end record so that another array can be added before a new one.
             b.s.pop_back();
             b.array(6, {1}).end();
             return b.s;
         },
         "object 6 at byte"},
        {"two lists on one array",
         [&] {
             Bytes b;
             values(b);
             // List 4 borrows the layout of list 3, which is allowed. The fault is that both name
             // array 5 as their items.
             b.ref(3).null().ref(4).listWithTypes(3, 5, 0, 0).listWithId(4, 3, 5, 0, 0);
             b.array(5, {1}).end();
             return b.s;
         },
         "shares its _items array 5"},
        {"_items pointing at its own list",
         [&] {
             Bytes b;
             values(b);
             b.ref(3).null().null().listWithTypes(3, 3, 0, 0).end();
             return b.s;
         },
         "which is a List, not an Int32 array"},
        {"_items null",
         [&] {
             Bytes b;
             values(b);
             b.ref(3).null().null();
             layoutOnly(b, 3);
             b.null().i32(0).i32(0).end();
             return b.s;
         },
         "has no _items array"},
        {"_items an unknown id",
         [&] {
             Bytes b;
             values(b);
             b.ref(3).null().null().listWithTypes(3, 9, 0, 0).end();
             return b.s;
         },
         "refers to _items object 9, which the file never defines"},
        {"a run of nulls over a number",
         [&] {
             Bytes b;
             // The run starts at s, which may be null, and its second null falls on n.
             b.prelude().u8(13).u8(2).end();
             return b.s;
         },
         "covers member 'n', which is a number"},
        {"a run of nulls past the last member",
         [&] {
             Bytes b;
             values(b);
             // Three members are left, so a run of four goes one past the last.
             b.u8(13).u8(4).end();
             return b.s;
         },
         "covers more members than Rec has"},
        {"an empty run of nulls",
         [&] {
             Bytes b;
             b.prelude().u8(14).i32(0).end();
             return b.s;
         },
         "a run of 0 nulls"},
        {"a string where a list belongs",
         [&] {
             Bytes b;
             values(b);
             b.string(3, "x").null().null().end();
             return b.s;
         },
         "expected a reference to a List or null"},
        {"a list member referring to the root",
         [&] {
             Bytes b;
             values(b);
             b.ref(1).null().null().end();
             return b.s;
         },
         "which is the root record, not a List"},
        {"a list reusing the root's layout",
         [&] {
             Bytes b;
             values(b);
             // Object 1 is the root, so its layout is known but belongs to a different class.
             b.ref(3).null().null().listWithId(3, 1, 5, 0, 0).array(5, {}).end();
             return b.s;
         },
         "reuses the layout of object 1, which is not a List"},
        {"a string that is not UTF-8",
         [&] {
             Bytes b;
             // C0 AF is an overlong form of a slash, which UTF-8 forbids although the two bytes
             // look like a normal pair.
             b.prelude().string(3, "\xC0\xAF").i32(0).f64(0).null().null().null().end();
             return b.s;
         },
         "is not valid UTF-8"},
        {"a reference to id 0",
         [&] {
             Bytes b;
             values(b);
             b.ref(0).null().null().end();
             return b.s;
         },
         "not a positive id"},
        {"more lists than list members",
         [&] {
             Bytes b;
             values(b);
             b.ref(3).null().ref(4).listWithTypes(3, 5, 0, 0).listWithId(4, 3, 6, 0, 0);
             // Lists 3 and 4 already fill both list members, so no member is left for a third.
             b.listWithId(7, 3, 8, 0, 0).end();
             return b.s;
         },
         "one more List than Rec has list members"},
        {"a list with other members",
         [&] {
             Bytes b;
             values(b);
             b.ref(3).null().null();
             b.u8(4).i32(3).lps(kList).i32(3).lps("_items").lps("_count").lps("_version");
             return b.s;
         },
         "has member '_count'; expected '_size'"},
        {"a list of another element type",
         [&] {
             Bytes b;
             values(b);
             b.ref(3).null().null();
             b.u8(4).i32(3).lps(kList).i32(3).lps("_items").lps("_size").lps("_version");
             // The 9 declares the elements as Int64 where the list needs 8, Int32.
             b.u8(7).u8(0).u8(0).u8(9).u8(8).u8(8);
             return b.s;
         },
         "does not declare _items as Int32[]"},
        {"a member declared as Object",
         [&] {
             std::string s = simpleStream().s;
             // The pattern is the row of six member types. Its length is given because the zero
             // bytes would otherwise end the string early. Changing the first byte redeclares s.
             s[s.find(std::string("\x01\x00\x00\x03\x01\x03", 6))] = 2;
             return s;
         },
         "member 's' has binary type Object; expected String"},
        {"header id of a remoting stream",
         [&] {
             Bytes b;
             b.prelude(1, 0);
             return b.s;
         },
         "stream header id 0"},
        {"a root that is not the header's root",
         [&] {
             std::string s = simpleStream().s;
             // Byte 0 is the record type, so byte 1 is the low byte of the root id in the header.
             // The class record keeps id 1.
             s[1] = 7;
             return s;
         },
         "the header names object 7 the root"},
        {"a second library",
         [&] {
             Bytes b;
             values(b);
             b.null().null().null().u8(12).i32(9).lps("Lib, Version=1.0.0.0").end();
             return b.s;
         },
         "a second library record"},
        {"a second class record",
         [&] {
             Bytes b;
             values(b);
             b.null().null().null().u8(5).i32(9).lps("Rec").end();
             return b.s;
         },
         "a second class record"},
        {"a boxed primitive record",
         [&] {
             Bytes b;
             values(b);
             b.null().null().null().u8(8).u8(8).i32(1).end();
             return b.s;
         },
         "record type 8 (MemberPrimitiveTyped)"},
        {"an end before the root",
         [&] {
             Bytes b;
             b.u8(0).i32(1).i32(-1).i32(1).i32(0).end();
             return b.s;
         },
         "without a Rec record"},
        {"an array as the root",
         [&] {
             Bytes b;
             b.u8(0).i32(1).i32(-1).i32(1).i32(0).array(1, {1, 2}).end();
             return b.s;
         },
         "the file holds an array, not a 'Rec' record"},
        {"a string length over five bytes",
         [&] {
             Bytes b;
             b.u8(0).i32(1).i32(-1).i32(1).i32(0).u8(12).i32(2);
             // All five bytes have the high bit set, so the length claims to go on into a sixth.
             for (int k = 0; k < 5; ++k) b.u8(0xFF);
             return b.s;
         },
         "runs over 5 bytes"},
        {"a file over the size limit",
         [&] { return simpleStream().s + std::string(nrbf::kMaxFileBytes, '\0'); },
         "a save file is at most 1048576"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(read(c.stream(), &error)) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        // The message must fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
    }
}

TEST(Nrbf, EveryTruncationAndEveryByteFlipIsHandled) {
    const std::string whole = simpleStream().s;
    // Stops short of the full length, so each prefix is incomplete. The longest one lacks only the
    // end record.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        std::string error;
        EXPECT_FALSE(read(whole.substr(0, n), &error)) << "cut at " << n;
        EXPECT_FALSE(error.empty()) << "cut at " << n;
    }
    // A flipped byte either leaves a valid record (a changed number or item) or is refused; the
    // bytes of the structure around values must all be caught.
    int accepted = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bent = whole;
            // Flips a single bit, so each byte is tried in eight variants.
            bent[i] = static_cast<char>(bent[i] ^ (1 << bit));
            std::string error;
            auto r = read(bent, &error);
            if (!r) {
                EXPECT_FALSE(error.empty());
                continue;
            }
            ++accepted;
            // What is accepted writes back to a stream that reads the same.
            auto again = nrbf::write(schema(), *r);
            ASSERT_TRUE(again);
            auto back = read(*again);
            ASSERT_TRUE(back);
            // Compares values, not bytes, since the writer may number the objects differently from
            // the bent stream. Plain equality works because no single flip turns 2.5 into NaN: its
            // exponent is ten bits away from all ones.
            EXPECT_EQ(back->values, r->values);
        }
    }
    // Without this, a reader that refused everything would pass the loop above.
    EXPECT_GT(accepted, 0);
}

// Each setup damages a valid record in one way, and the writer must return nothing and name the
// reason. The sharing cases show the rule for sameAs: it points to an earlier member that holds an
// equal, non-null string or list.
TEST(Nrbf, WriterRefusesRecordsItCannotWriteFaithfully) {
    struct Case {
        const char* name;
        std::function<void(Record&)> setup;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a value of the wrong kind", [](Record& r) { r.values[1] = 2.5; },
         "member 'n' holds no Int32 value"},
        {"a value missing", [](Record& r) { r.values.pop_back(); }, "the record has 5 values"},
        {"sharing with a later member", [](Record& r) { r.sameAs = {5, -1, -1, -1, -1, -1}; },
         "cannot be"},
        {"sharing between different lists",
         [](Record& r) {
             // The table claims that b is the same object as a, but their items differ, so one of
             // the two values would be lost.
             r.values[5] = std::optional<IntList>(IntList::fromItems({1}));
             r.sameAs = {-1, -1, -1, -1, -1, 3};
         },
         "cannot be"},
        {"sharing a null", [](Record& r) { r.sameAs = {-1, -1, -1, -1, 0, -1}; }, "cannot be"},
        {"sharing numbers",
         [](Record& r) {
             // Both numbers are 7, but numbers are stored in place and have no object to share.
             r.values[2] = 7.0;
             r.sameAs = {-1, -1, 1, -1, -1, -1};
         },
         "cannot be"},
        {"text that is not UTF-8",
         [](Record& r) { r.values[4] = std::optional<std::string>("\xFF"); }, "not valid UTF-8"},
        {"a record too large for a save file",
         [](Record& r) { r.values[5] = std::optional<IntList>(IntList(300000)); },
         "a save file is at most"},
    };
    for (const Case& c : cases) {
        Record r = sample();
        c.setup(r);
        std::string error;
        EXPECT_FALSE(nrbf::write(schema(), r, &error)) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}
