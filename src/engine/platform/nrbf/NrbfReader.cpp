// The strict reader. It walks the stream once, keeping every object it meets (the root's member
// slots, lists, arrays, strings) with its id, and joins references only when the end marker has
// been read, so references may point forward or backward. Every count and length is checked
// against the bytes that are left before anything is sized from it, and the number of objects is
// bounded by the schema (a record with L list members can own at most L lists and L arrays), so
// no input makes it allocate more than a small multiple of its own size.
#include <cstring>
#include <string>

#include "engine/platform/nrbf/Nrbf.h"
#include "engine/platform/nrbf/NrbfWire.h"

namespace md::nrbf {
namespace {

using namespace wire;

enum class Kind : std::uint8_t { Library, Root, List, Array, String };

// The phrases are spliced into messages such as "which is a List, not a String", hence the
// articles.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Library:
            return "library";
        case Kind::Root:
            return "the root record";
        case Kind::List:
            return "a List";
        case Kind::Array:
            return "an Int32 array";
        case Kind::String:
            return "a String";
    }
    return "an object";
}

// One struct serves every kind of object; fields marked with a kind keep their defaults in the
// others. text is a view into the input, so an Object is usable only while those bytes exist. A
// list, array or string whose user is still -1 after joining makes resolve() fail.
struct Object {
    std::int32_t id = 0;
    Kind kind = Kind::Root;
    std::size_t at = 0;                               // offset of its record, for messages
    std::string_view text;                            // String
    std::int32_t itemsId = 0, size = 0, version = 0;  // List
    std::size_t dataAt = 0;                           // Array: offset of the first item
    std::int32_t length = 0;                          // Array
    int user = -1;  // the first member that uses it (for an array: the member of its list)
};

// Names from the file go into messages; keep them printable and short.
std::string quote(std::string_view text) {
    // Counts input bytes, not printed ones: 80 control bytes become 320 characters, plus the dots
    // and quotes.
    constexpr std::size_t kShown = 80;
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // The quote and the backslash are escaped too, so a name from the file cannot look like
        // the end of the quoted text or like an escape.
        if (c >= 0x20 && c < 0x7F && c != '\'' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            // High half first: a line feed, 0x0A, prints as \x0A.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (text.size() > kShown) out += "...";
    out += "'";
    return out;
}

std::string typeByte(std::uint8_t type) {
    const char* name = recordTypeName(type);
    return std::to_string(type) +
           (name ? std::string(" (") + name + ")" : std::string(" (unknown)"));
}

// Used for a single run(). parse() fills objects_, values_ and refs_ from the stream, then
// resolve() turns the ids in refs_ into values. Methods return false on failure with the reason in
// error_, and callers pass the false straight up. The schema and the input bytes are borrowed and
// must outlive the parser.
class Parser {
  public:
    Parser(const Schema& schema, std::string_view bytes)
        : schema_(schema),
          data_(reinterpret_cast<const unsigned char*>(bytes.data())),
          size_(bytes.size()) {
        int strings = 0;
        for (const Member& m : schema.members) {
            listMembers_ += m.type == MemberType::Int32List;
            strings += m.type == MemberType::String;
        }
        // One library, one root, a List and an array per list member, and a string per string
        // member: 2 lists and 3 strings give 2 + 4 + 3 = 9. The checks during parsing hold the
        // stream to this ceiling, so the vector does not grow past it.
        objects_.reserve(static_cast<std::size_t>(2 + 2 * listMembers_ + strings));
    }

    std::optional<Record> run(std::string* error) {
        Record record;
        // resolve() may leave record half filled when it fails; that record is dropped and the
        // caller gets nothing.
        if (parse() && resolve(record)) return record;
        if (error) *error = std::move(error_);
        return std::nullopt;
    }

  private:
    // ---- failures and raw reads -------------------------------------------------------------

    bool fail(std::string message) {
        // The first message wins, as it comes from the spot closest to the problem. Returning
        // false lets callers write "return fail(...)".
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    // Keeps pointers, not copies: part has to be a literal and member a name inside the schema.
    // Leaving member out clears the one set before.
    void where(const char* part, const std::string* member = nullptr) {
        part_ = part;
        partMember_ = member;
    }

    std::string context() const {
        std::string what = part_;
        if (partMember_) what += " " + quote(*partMember_);
        return what;
    }

    bool need(std::size_t n) {
        // pos_ never passes size_, so the subtraction cannot wrap, whereas pos_ + n could overflow
        // for a large n.
        if (size_ - pos_ >= n) return true;
        return fail("unexpected end of file at byte " + std::to_string(size_) + " (in " +
                    context() + ")");
    }

    bool u8(std::uint8_t& v) {
        if (!need(1)) return false;
        v = data_[pos_++];
        return true;
    }

    bool i32(std::int32_t& v) {
        if (!need(4)) return false;
        // The bits are reinterpreted as signed: FF FF FF FF reads as -1, the header id that
        // header() asks for.
        v = static_cast<std::int32_t>(load32(pos_));
        pos_ += 4;
        return true;
    }

    bool f64(double& v) {
        if (!need(8)) return false;
        // The low word comes first. memcpy() moves the bit pattern without breaking aliasing
        // rules: 00 00 00 00 00 00 F0 3F becomes 1.0.
        std::uint64_t bits = std::uint64_t{load32(pos_)} | std::uint64_t{load32(pos_ + 4)} << 32;
        std::memcpy(&v, &bits, sizeof v);
        pos_ += 8;
        return true;
    }

    // Built byte by byte, low byte first, so neither the host's byte order nor alignment matters.
    // It does no bounds check: callers go through need(), or rely on the length check in array().
    std::uint32_t load32(std::size_t at) const {
        return std::uint32_t{data_[at]} | std::uint32_t{data_[at + 1]} << 8 |
               std::uint32_t{data_[at + 2]} << 16 | std::uint32_t{data_[at + 3]} << 24;
    }

    // LengthPrefixedString: a 7-bit varint byte count (at most 5 bytes, at most 2^31-1), then
    // the bytes. The text stays in the input; nothing is copied here.
    bool lps(std::string_view& v) {
        std::size_t at = pos_;
        std::uint64_t length = 0;
        // Each byte adds seven bits, lowest group first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 =
        // 300. A clear top bit ends the number.
        for (int shift = 0;; shift += 7) {
            std::uint8_t b;
            if (!u8(b)) return false;
            length |= std::uint64_t{b & 0x7Fu} << shift;
            if (!(b & 0x80)) break;
            // Shift 28 belongs to the fifth byte; a continuation bit there would ask for a sixth.
            if (shift == 28)
                return fail("string length at byte " + std::to_string(at) + " runs over 5 bytes");
        }
        // Five groups of seven bits reach 35 bits. In a 32-bit variable the top ones would be lost
        // and an oversized length could pass as a small one.
        if (length > 0x7FFFFFFF) {
            return fail("string length " + std::to_string(length) + " at byte " +
                        std::to_string(at) + " is larger than a string can be");
        }
        // Checked before the view is formed, so v cannot reach outside the input.
        if (length > size_ - pos_) {
            return fail("string of " + std::to_string(length) + " bytes at byte " +
                        std::to_string(at) + " (in " + context() +
                        ") runs past the end of the file (" + std::to_string(size_ - pos_) +
                        " bytes left)");
        }
        v = std::string_view(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        return true;
    }

    // ---- objects ---------------------------------------------------------------------------

    Object* find(std::int32_t id) {
        // A linear scan is enough because the schema bounds the number of objects. The pointer is
        // good until objects_ next grows; resolve() and resolveList() hold theirs after parsing,
        // when nothing is added any more.
        for (Object& o : objects_) {
            if (o.id == id) return &o;
        }
        return nullptr;
    }

    // Library, root, lists, arrays and strings share one id space, so a string with the library's
    // id is refused. Turning away ids below 1 is what lets 0 mean "none" in libraryId_ and refs_.
    bool define(Object object) {
        if (object.id <= 0) {
            return fail("object id " + std::to_string(object.id) + " at byte " +
                        std::to_string(object.at) + " is not a positive id");
        }
        // find() returns the first match, so a second object with the same id could never be
        // reached.
        if (Object* other = find(object.id)) {
            return fail("object id " + std::to_string(object.id) + " is used twice (bytes " +
                        std::to_string(other->at) + " and " + std::to_string(object.at) + ")");
        }
        objects_.push_back(object);
        return true;
    }

    int count(Kind kind) const {
        int n = 0;
        for (const Object& o : objects_) n += o.kind == kind;
        return n;
    }

    // ---- the stream ------------------------------------------------------------------------

    bool parse() {
        if (size_ > kMaxFileBytes) {
            return fail("the file is " + std::to_string(size_) + " bytes; a save file is at most " +
                        std::to_string(kMaxFileBytes));
        }
        if (size_ == 0) return fail("the file is empty");
        if (!header()) return false;
        // Each turn takes a type byte and hands the rest of the record to its handler, with at as
        // the offset for messages. Every turn consumes input, so the loop ends at the end marker,
        // at a failure or when u8() runs out of bytes.
        for (;;) {
            where("the next record");
            std::size_t at = pos_;
            std::uint8_t type;
            if (!u8(type)) return false;
            bool ok;
            switch (type) {
                case kBinaryLibrary:
                    ok = library(at);
                    break;
                case kClassWithMembersAndTypes:
                    ok = root(at);
                    break;
                case kSystemClassWithMembersAndTypes:
                    ok = listWithTypes(at);
                    break;
                case kClassWithId:
                    ok = listWithId(at);
                    break;
                case kArraySinglePrimitive:
                    ok = array(at);
                    break;
                case kMessageEnd:
                    // The one way parse() can succeed: a stream that stops without an end marker
                    // fails in u8() above.
                    return end(at);
                default:
                    return unexpected(at, type);
            }
            if (!ok) return false;
        }
    }

    bool header() {
        where("the stream header");
        std::uint8_t type;
        std::int32_t rootId, headerId, major, minor;
        if (!u8(type)) return false;
        // Tested before the four integers are read, so a short file of another sort is called a
        // foreign format and not a truncated one.
        if (type != kSerializedStreamHeader) {
            return fail("not a serialized object stream: it starts with byte " +
                        std::to_string(type) + ", not a stream header");
        }
        if (!i32(rootId) || !i32(headerId) || !i32(major) || !i32(minor)) return false;
        if (major != 1 || minor != 0) {
            return fail("stream format version " + std::to_string(major) + "." +
                        std::to_string(minor) + "; only 1.0 is read");
        }
        // Streams with remoting headers carry another id here; a saved object has none.
        if (headerId != -1) {
            return fail("stream header id " + std::to_string(headerId) +
                        "; a plain object stream has -1");
        }
        // Stored unchecked. A root record has to carry the same id, and define() refuses it there
        // if it is not positive.
        rootId_ = rootId;
        return true;
    }

    bool library(std::size_t at) {
        where("the library record");
        std::int32_t id;
        std::string_view name;
        if (!i32(id) || !lps(name)) return false;
        if (libraryId_ != 0) {
            return fail("a second library record at byte " + std::to_string(at) +
                        "; the file names one library");
        }
        if (name != schema_.libraryName) {
            return fail("library " + quote(name) + " at byte " + std::to_string(at) + " is not " +
                        quote(schema_.libraryName));
        }
        Object o;
        o.id = id;
        o.kind = Kind::Library;
        o.at = at;
        if (!define(o)) return false;
        // Set after define() has accepted the id, so a non-zero value means a library that is
        // registered.
        libraryId_ = id;
        return true;
    }

    // A class record or an array before the root means the file holds some other object.
    bool foreignRoot(std::string_view what) {
        return fail("the file holds " + std::string(what) + ", not a " + quote(schema_.className) +
                    " record");
    }

    // Reads the parts in stream order: id and name, member count, names, types, extra type
    // information, library id, values. The name is compared before the id so that another class is
    // reported as the wrong kind of file.
    bool root(std::size_t at) {
        if (rootSeen_) {
            return fail("a second class record at byte " + std::to_string(at) + "; only the " +
                        "lists of " + schema_.className + " may follow it");
        }
        where("the root record");
        std::int32_t id, memberCount;
        std::string_view name;
        if (!i32(id) || !lps(name)) return false;
        if (name != schema_.className) return foreignRoot("a " + quote(name) + " object");
        if (id != rootId_) {
            return fail(schema_.className + " has object id " + std::to_string(id) +
                        " but the header names object " + std::to_string(rootId_) + " the root");
        }
        if (!i32(memberCount)) return false;
        const auto& members = schema_.members;
        // Equal counts are required before the loops below, which step through the schema's
        // members and not the file's.
        if (memberCount < 0 || static_cast<std::size_t>(memberCount) != members.size()) {
            return fail(schema_.className + " has " + std::to_string(memberCount) +
                        " members in the file; it has " + std::to_string(members.size()));
        }

        where("the member names of the root record");
        for (std::size_t i = 0; i < members.size(); ++i) {
            std::string_view member;
            if (!lps(member)) return false;
            // Compared by position, so the right names in another order fail too. The message
            // counts members from 1.
            if (member != members[i].name) {
                return fail(schema_.className + " member " + std::to_string(i + 1) + " is " +
                            quote(member) + "; expected " + quote(members[i].name));
            }
        }
        where("the member types of the root record");
        // The format puts the type bytes of all members first and the extra information after
        // them, hence two loops. For an Int32 followed by a String the file has two type bytes,
        // then one primitive type byte for the Int32 and nothing for the String.
        for (const Member& m : members) {
            std::uint8_t type;
            if (!u8(type)) return false;
            if (type != binaryTypeOf(m.type)) {
                return fail("member " + quote(m.name) + " has binary type " + binaryTypeName(type) +
                            "; expected " + binaryTypeName(binaryTypeOf(m.type)));
            }
        }
        for (const Member& m : members) {
            std::uint8_t primitive = 0;
            std::string_view className;
            switch (m.type) {
                case MemberType::Int32:
                case MemberType::Double: {
                    std::uint8_t want =
                        m.type == MemberType::Int32 ? kPrimitiveInt32 : kPrimitiveDouble;
                    if (!u8(primitive)) return false;
                    if (primitive != want) {
                        return fail("member " + quote(m.name) + " is declared " +
                                    primitiveTypeName(primitive) + "; expected " +
                                    primitiveTypeName(want));
                    }
                    break;
                }
                case MemberType::String:
                    break;
                case MemberType::Int32List:
                    if (!lps(className)) return false;
                    if (className != kListClass) {
                        return fail("member " + quote(m.name) + " is declared as class " +
                                    quote(className) + ", not a list of Int32");
                    }
                    break;
            }
        }
        std::int32_t libraryId;
        if (!i32(libraryId)) return false;
        // The test for 0 matters when no library was read: a root naming library 0 would otherwise
        // match the initial value.
        if (libraryId_ == 0 || libraryId != libraryId_) {
            return fail(schema_.className + " names library " + std::to_string(libraryId) +
                        ", which the file does not define before it");
        }
        Object o;
        o.id = id;
        o.kind = Kind::Root;
        o.at = at;
        // Registered before the values are read, so a string member that reuses the root's id is
        // caught as a duplicate.
        if (!define(o)) return false;
        rootSeen_ = true;
        return rootValues();
    }

    bool rootValues() {
        const auto& members = schema_.members;
        // Starting from zeros and empty optionals means a null member needs no further work: its
        // reference id stays 0 and resolve() skips it.
        values_ = emptyRecord(schema_).values;
        refs_.assign(members.size(), 0);
        // One record can stand for several nulls in a row. For members String, List, Int32, a run
        // of 2 at the String leaves nullsLeft at 1; the List uses it up without reading a byte and
        // the Int32 is read as usual. A run of 3 would fail at the Int32.
        std::int64_t nullsLeft = 0;
        std::size_t nullsAt = 0;
        for (std::size_t i = 0; i < members.size(); ++i) {
            const Member& m = members[i];
            where("the value of member", &m.name);
            bool reference = m.type == MemberType::String || m.type == MemberType::Int32List;
            if (nullsLeft > 0) {
                if (!reference) {
                    return fail("the run of nulls at byte " + std::to_string(nullsAt) +
                                " covers member " + quote(m.name) + ", which is a number");
                }
                --nullsLeft;
                continue;
            }
            if (m.type == MemberType::Int32) {
                std::int32_t v;
                if (!i32(v)) return false;
                values_[i] = v;
                continue;
            }
            if (m.type == MemberType::Double) {
                double v;
                if (!f64(v)) return false;
                values_[i] = v;
                continue;
            }
            std::size_t at = pos_;
            std::uint8_t type;
            if (!u8(type)) return false;
            switch (type) {
                case kMemberReference:
                    // Just the id is stored. The target may come later in the stream, so resolve()
                    // checks that it exists and has the right kind.
                    if (!i32(refs_[i])) return false;
                    // Ids are positive, so 0 stays free to mean null in refs_.
                    if (refs_[i] <= 0) {
                        return fail("member " + quote(m.name) + " refers to object id " +
                                    std::to_string(refs_[i]) + ", which is not a positive id");
                    }
                    break;
                case kObjectNull:
                    break;
                case kObjectNullMultiple256:
                case kObjectNullMultiple: {
                    std::int32_t n;
                    // The same run has two encodings, a one-byte count and an Int32 count. Both
                    // end up in n, so the test below catches a zero from either and a negative
                    // from the second.
                    if (type == kObjectNullMultiple256) {
                        std::uint8_t small;
                        if (!u8(small)) return false;
                        n = small;
                    } else if (!i32(n)) {
                        return false;
                    }
                    if (n < 1) {
                        return fail("a run of " + std::to_string(n) + " nulls at byte " +
                                    std::to_string(at));
                    }
                    // The current member is the first null of the run, so n - 1 are left for those
                    // that follow.
                    nullsLeft = n - 1;
                    nullsAt = at;
                    break;
                }
                case kBinaryObjectString: {
                    // A string may stand inside the root record, but a List may not: its member
                    // holds a reference, and the List is a record of its own.
                    if (m.type != MemberType::String) return misplaced(m, at, type);
                    Object o;
                    o.kind = Kind::String;
                    o.at = at;
                    if (!i32(o.id) || !lps(o.text)) return false;
                    // resolve() later copies the text without looking at it again, so this is
                    // where bad bytes have to be stopped.
                    if (!isValidUtf8(o.text)) {
                        return fail("string " + std::to_string(o.id) + " at byte " +
                                    std::to_string(at) + " (member " + quote(m.name) +
                                    ") is not valid UTF-8");
                    }
                    if (!define(o)) return false;
                    refs_[i] = o.id;
                    break;
                }
                default:
                    return misplaced(m, at, type);
            }
        }
        // Nulls left over after the last member have nothing to belong to.
        if (nullsLeft > 0) {
            return fail("the run of nulls at byte " + std::to_string(nullsAt) +
                        " covers more members than " + schema_.className + " has");
        }
        return true;
    }

    bool misplaced(const Member& m, std::size_t at, std::uint8_t type) {
        const char* want = m.type == MemberType::String ? "a string, a reference or null"
                                                        : "a reference to a List or null";
        return fail("member " + quote(m.name) + " at byte " + std::to_string(at) +
                    " is record type " + typeByte(type) + "; expected " + want);
    }

    bool listWithTypes(std::size_t at) {
        // Before the root, the name is read just so the message can say what the file holds
        // instead.
        if (!rootSeen_) {
            where("the root record");
            std::int32_t id;
            std::string_view name;
            if (!i32(id) || !lps(name)) return false;
            return foreignRoot("a " + quote(name) + " object");
        }
        where("a List record");
        std::int32_t id, memberCount;
        std::string_view name;
        if (!i32(id) || !lps(name)) return false;
        if (name != kListClass) {
            return fail("class " + quote(name) + " at byte " + std::to_string(at) +
                        " does not belong in a " + schema_.className + " file");
        }
        if (!i32(memberCount)) return false;
        if (memberCount != 3) {
            return fail("the List at byte " + std::to_string(at) + " has " +
                        std::to_string(memberCount) + " members; expected 3 (" +
                        "_items, _size, _version)");
        }
        for (std::string_view expected : kListMembers) {
            std::string_view member;
            if (!lps(member)) return false;
            if (member != expected) {
                return fail("the List at byte " + std::to_string(at) + " has member " +
                            quote(member) + "; expected " + quote(expected));
            }
        }
        // Three type bytes for _items, _size and _version, then the extra byte for each: the
        // array's element type and the two primitive types.
        static const std::uint8_t kLayout[6] = {kPrimitiveArray, kPrimitive,      kPrimitive,
                                                kPrimitiveInt32, kPrimitiveInt32, kPrimitiveInt32};
        for (std::uint8_t expected : kLayout) {
            std::uint8_t b;
            if (!u8(b)) return false;
            if (b != expected) {
                return fail("the List at byte " + std::to_string(at) +
                            " does not declare _items as Int32[] and _size, _version as Int32");
            }
        }
        if (!listValues(id, at)) return false;
        // Recorded once the whole List is accepted; later Lists can then name this id instead of
        // repeating the member names and types.
        listLayouts_.push_back(id);
        return true;
    }

    // A later List leaves out names and types and points to one that spelled them out. Lists read
    // here are not added to listLayouts_: if List 3 declared the layout, List 5 may name 3, but
    // List 7 may not name 5.
    bool listWithId(std::size_t at) {
        where("a List record");
        std::int32_t id, layoutId;
        if (!i32(id) || !i32(layoutId)) return false;
        bool isList = false;
        for (std::int32_t l : listLayouts_) isList = isList || l == layoutId;
        if (!isList) {
            return fail("object " + std::to_string(id) + " at byte " + std::to_string(at) +
                        " reuses the layout of object " + std::to_string(layoutId) +
                        ", which is not a List read before it");
        }
        return listValues(id, at);
    }

    // Reads the three values both List forms share. The array may not have been read yet, so _size
    // is compared with its length in resolveList(), not here.
    bool listValues(std::int32_t id, std::size_t at) {
        where("the values of a List record");
        Object o;
        o.id = id;
        o.kind = Kind::List;
        o.at = at;
        std::uint8_t type;
        if (!u8(type)) return false;
        if (type == kObjectNull) {
            return fail("List " + std::to_string(id) + " at byte " + std::to_string(at) +
                        " has no _items array");
        }
        if (type != kMemberReference) {
            return fail("List " + std::to_string(id) + " at byte " + std::to_string(at) +
                        ": _items is record type " + typeByte(type) +
                        "; expected a reference to an Int32 array");
        }
        if (!i32(o.itemsId) || !i32(o.size) || !i32(o.version)) return false;
        // Counted before define() adds this one, so a schema with 2 list members accepts two Lists
        // and refuses the third.
        if (count(Kind::List) >= listMembers_) {
            return fail("List " + std::to_string(id) + " at byte " + std::to_string(at) +
                        " is one more List than " + schema_.className + " has list members");
        }
        return define(o);
    }

    bool array(std::size_t at) {
        if (!rootSeen_) return foreignRoot("an array");
        where("an array record");
        Object o;
        o.kind = Kind::Array;
        o.at = at;
        std::uint8_t element;
        if (!i32(o.id) || !i32(o.length) || !u8(element)) return false;
        if (element != kPrimitiveInt32) {
            return fail("array " + std::to_string(o.id) + " at byte " + std::to_string(at) +
                        " holds " + primitiveTypeName(element) + " elements; list items are Int32");
        }
        if (o.length < 0) {
            return fail("array " + std::to_string(o.id) + " at byte " + std::to_string(at) +
                        " has length " + std::to_string(o.length));
        }
        // Computed in 64 bits: a length of 0x40000000 times 4 is 2^32, which would wrap to 0 in 32
        // bits and pass the check.
        std::uint64_t bytes = std::uint64_t(o.length) * 4;
        if (bytes > size_ - pos_) {
            return fail("array " + std::to_string(o.id) + " at byte " + std::to_string(at) +
                        " claims " + std::to_string(o.length) + " Int32 items (" +
                        std::to_string(bytes) + " bytes) but only " + std::to_string(size_ - pos_) +
                        " bytes are left");
        }
        if (count(Kind::Array) >= listMembers_) {
            return fail("array " + std::to_string(o.id) + " at byte " + std::to_string(at) +
                        " is one more array than " + schema_.className + " has lists");
        }
        // Only the offset is kept and the items are stepped over; resolveList() decodes them if a
        // List claims the array.
        o.dataAt = pos_;
        pos_ += bytes;
        return define(o);
    }

    bool unexpected(std::size_t at, std::uint8_t type) {
        // Separates bytes that are no record type at all from known types that have no place at
        // this level.
        if (!recordTypeName(type)) {
            return fail("unknown record type " + std::to_string(type) + " at byte " +
                        std::to_string(at));
        }
        // A string ahead of the root means that the saved object is itself a string.
        if (!rootSeen_ && type == kBinaryObjectString) return foreignRoot("a String");
        return fail("record type " + typeByte(type) + " at byte " + std::to_string(at) +
                    " does not belong in a " + schema_.className + " file");
    }

    bool end(std::size_t at) {
        if (!rootSeen_) {
            return fail("the stream ends at byte " + std::to_string(at) + " without a " +
                        schema_.className + " record");
        }
        // The game writes whole files through a rename, and the original game truncated on
        // save, so bytes past the end marker mean the file was changed by something else.
        if (pos_ != size_) {
            return fail(std::to_string(size_ - pos_) + " bytes follow the end of the record " +
                        "(end marker at byte " + std::to_string(at) + ")");
        }
        return true;
    }

    // ---- joining references ----------------------------------------------------------------

    bool resolve(Record& record) {
        const auto& members = schema_.members;
        // Moves the values out, one reason a parser cannot run twice. Numbers are final at this
        // point; the loop fills in strings and lists.
        record.values = std::move(values_);
        record.sameAs.assign(members.size(), -1);
        for (std::size_t i = 0; i < members.size(); ++i) {
            const Member& m = members[i];
            if (m.type != MemberType::String && m.type != MemberType::Int32List) continue;
            if (refs_[i] == 0) continue;
            Object* o = find(refs_[i]);
            Kind want = m.type == MemberType::String ? Kind::String : Kind::List;
            if (!o) {
                return fail("member " + quote(m.name) + " refers to object " +
                            std::to_string(refs_[i]) + ", which the file never defines");
            }
            // Has to come before the sharing step below, which copies another member's value:
            // after it both members are known to be of one type, so the variant alternative stays
            // right.
            if (o->kind != want) {
                return fail("member " + quote(m.name) + " refers to object " +
                            std::to_string(o->id) + ", which is " + kindName(o->kind) + ", not " +
                            kindName(want));
            }
            // The object already has an owner. If members 1 and 4 both refer to object 3, member 1
            // takes it first, then member 4 copies the value and gets sameAs[4] = 1. Members are
            // visited in order and user is not changed again, so entries point to the first user
            // and do not chain.
            if (o->user >= 0) {
                record.sameAs[i] = o->user;
                record.values[i] = record.values[static_cast<std::size_t>(o->user)];
                continue;
            }
            // Set before resolveList(), which passes list.user on to the array.
            o->user = static_cast<int>(i);
            if (want == Kind::String) {
                record.values[i] = std::optional<std::string>(std::string(o->text));
            } else if (!resolveList(*o, m, record.values[i])) {
                return false;
            }
        }
        // An object nobody refers to would vanish when the record is written again, so it is
        // refused. The library and the root are exempt because no member refers to them.
        for (const Object& o : objects_) {
            if (o.kind != Kind::Library && o.kind != Kind::Root && o.user < 0) {
                return fail(std::string("object ") + std::to_string(o.id) + " at byte " +
                            std::to_string(o.at) + " (" + kindName(o.kind) + ") is not used by " +
                            schema_.className);
            }
        }
        return true;
    }

    // Finds the array of one List, claims it and builds the value. list.user must already be set
    // by the caller.
    bool resolveList(const Object& list, const Member& m, Value& value) {
        std::string name = "List " + std::to_string(list.id) + " (member " + quote(m.name) + ")";
        Object* items = find(list.itemsId);
        if (!items) {
            return fail(name + " refers to _items object " + std::to_string(list.itemsId) +
                        ", which the file never defines");
        }
        if (items->kind != Kind::Array) {
            return fail(name + " has _items object " + std::to_string(items->id) + ", which is " +
                        kindName(items->kind) + ", not an Int32 array");
        }
        // An IntList is built with its own copy of the items, so two Lists on one array could not
        // be represented and are refused.
        if (items->user >= 0) {
            return fail(name + " shares its _items array " + std::to_string(items->id) +
                        " with another List");
        }
        items->user = list.user;
        // The array may be longer than the List: _size 3 with 4 items is fine and leaves one spare
        // slot, while _size 5 is refused. An empty List over an empty array passes as well.
        if (list.size < 0 || list.size > items->length) {
            return fail(name + " has _size " + std::to_string(list.size) + " outside 0.." +
                        std::to_string(items->length) + ", the length of its _items");
        }
        // array() has shown that these bytes are present, so the allocation cannot exceed the
        // input. All items are decoded, spare ones included, and _size goes to the IntList
        // separately.
        std::vector<std::int32_t> data(static_cast<std::size_t>(items->length));
        for (std::size_t k = 0; k < data.size(); ++k) {
            data[k] = static_cast<std::int32_t>(load32(items->dataAt + 4 * k));
        }
        value = std::optional<IntList>(
            IntList(std::move(data), static_cast<std::size_t>(list.size), list.version));
        return true;
    }

    const Schema& schema_;
    const unsigned char* data_;
    std::size_t size_;
    // Next unread byte. It moves forward only, after a check that the bytes are there, so it stays
    // at or below size_.
    std::size_t pos_ = 0;
    std::string error_;
    const char* part_ = "";
    const std::string* partMember_ = nullptr;

    int listMembers_ = 0;
    std::int32_t rootId_ = 0;
    std::int32_t libraryId_ = 0;
    bool rootSeen_ = false;
    std::vector<Object> objects_;
    // Ids of the Lists that declared their members in full, the ones listWithId() accepts as a
    // layout.
    std::vector<std::int32_t> listLayouts_;
    std::vector<Value> values_;
    std::vector<std::int32_t> refs_;  // per member: the referenced or defined object id, 0 = null
};

}  // namespace

std::optional<Record> read(const Schema& schema, std::string_view bytes, std::string* error) {
    // The temporary parser borrows schema and bytes for this one call. The record copies its
    // strings and items, so it does not depend on bytes afterwards.
    return Parser(schema, bytes).run(error);
}

}  // namespace md::nrbf
