/*
 * Converts save records to and from text in two separate directions. formatDump walks the schema's
 * members in order and prints each value through the dump helpers, while parseRecipe walks recipe
 * lines in that same order and fills a record through the parse helpers. Both use sameAs, which
 * holds for each member the index of the earlier member whose object it shares, or -1. The helpers
 * keep no state between calls, and parse failures travel up as false until parseRecipe turns them
 * into a message with a line number.
 */
#include "support/NrbfFixtures.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace md::test {
namespace {

// Writes the shortest UTF-8 form: the lead byte carries the top bits and each later byte six more.
// U+00E9 becomes C3 A9, since 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i] (the input is valid UTF-8).
std::uint32_t decodeUtf8(std::string_view text, std::size_t& i) {
    // Leaves i just past the sequence, which is what moves dumpString's loop forward.
    auto b = static_cast<unsigned char>(text[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    std::uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra && i < text.size(); ++k) {
        cp = cp << 6 | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

// Uses the escapes that parseString reads back. Each continue in the switch goes on with the for
// loop, skipping the general case below.
std::string dumpString(const std::string& s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        std::size_t start = i;
        std::uint32_t cp = decodeUtf8(s, i);
        switch (cp) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
        }
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", cp);
            out += buf;
        } else {
            // Printable text keeps its original bytes, taken from start up to where the decoder
            // stopped.
            out.append(s, start, i - start);
        }
    }
    return out + "\"";
}

// to_chars without a format gives the shortest text that reads back as the same double, whatever
// the locale. It writes no terminator, so the string ends at the returned pointer.
std::string dumpDouble(double v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Prints the backing items rather than just the live ones, so leftovers past the size show in a
// comparison. Capacity 4, size 3, version 3 and backing items 1 2 3 0 give [4|3|3|1 2 3 0].
std::string dumpList(const nrbf::IntList& list) {
    std::string out = "[" + std::to_string(list.capacity()) + "|" + std::to_string(list.size()) +
                      "|" + std::to_string(list.version()) + "|";
    bool first = true;
    for (std::int32_t v : list.backingItems()) {
        if (!first) out += ' ';
        first = false;
        out += std::to_string(v);
    }
    return out + "]";
}

// Returning nullopt_t lets a caller with an optional result report and leave in one statement; a
// null error drops the message.
std::nullopt_t failWith(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

template <typename T>
bool number(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up, so "12x" fails, as do empty text, a leading space and a
    // value too large for T.
    return ec == std::errc() && end == text.data() + text.size();
}

// Runs of spaces yield no empty words. The results are views into text, which must outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

bool parseString(std::string_view text, std::string& out) {
    // The size test stops a lone quote from counting as both the opening and the closing one.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    text = text.substr(1, text.size() - 2);
    std::uint32_t pendingHigh = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) return false;
        switch (text[i]) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::uint32_t unit = 0;
                // i stands on the u, so the last of the four digits is at i + 4 and must lie
                // inside the text.
                if (i + 4 >= text.size()) return false;
                auto [end, ec] =
                    std::from_chars(text.data() + i + 1, text.data() + i + 5, unit, 16);
                if (ec != std::errc() || end != text.data() + i + 5) return false;
                i += 4;
                // Characters above U+FFFF come as two escapes, and the first half waits here for
                // the second. D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                if (unit >= 0xD800 && unit < 0xDC00) {
                    pendingHigh = unit;
                } else if (unit >= 0xDC00 && unit < 0xE000 && pendingHigh) {
                    appendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
                    pendingHigh = 0;
                } else {
                    appendUtf8(out, unit);
                }
                break;
            }
            default:
                return false;
        }
    }
    // A first half still waiting at the end makes the string invalid.
    return pendingHigh == 0;
}

// "list(cap=8,ver=3)" or "raw(size=6,ver=31)": the two numbers.
bool parseHead(std::string_view head, std::string_view kind, std::string_view first,
               std::int64_t& a, std::int64_t& b) {
    std::string prefix = std::string(kind) + "(" + std::string(first) + "=";
    if (head.substr(0, prefix.size()) != prefix || head.back() != ')') return false;
    auto comma = head.find(",ver=");
    if (comma == std::string_view::npos) return false;
    // The 5 skips ",ver=" and the 6 also drops the closing bracket. In "list(cap=8,ver=3)" the
    // comma is at 10 and the size is 17, so the second number is one character at 15.
    return number(head.substr(prefix.size(), comma - prefix.size()), a) &&
           number(head.substr(comma + 5, head.size() - comma - 6), b);
}

bool parseList(std::string_view text, std::optional<nrbf::IntList>& out) {
    auto w = words(text);
    if (w.empty()) return false;
    std::vector<std::int32_t> items;
    for (std::size_t k = 1; k < w.size(); ++k) {
        std::int32_t v;
        if (!number(w[k], v)) return false;
        items.push_back(v);
    }
    std::int64_t a = 0, b = 0;
    // Adding one by one leaves capacity and version to IntList's own growth, where the other two
    // forms dictate them.
    if (w[0] == "list") {
        nrbf::IntList list;
        for (std::int32_t v : items) list.add(v);
        out = std::move(list);
    } else if (parseHead(w[0], "list", "cap", a, b)) {
        // The capacity must hold every item given; the spare slots become zeros. A capacity of 8
        // with three items stores five zeros and a size of 3.
        if (a < static_cast<std::int64_t>(items.size())) return false;
        std::size_t size = items.size();
        items.resize(static_cast<std::size_t>(a), 0);
        out.emplace(std::move(items), size, static_cast<std::int32_t>(b));
    } else if (parseHead(w[0], "raw", "size", a, b)) {
        // Here the items are the whole backing store and the size may be smaller: size 2 with 7 8
        // 9 keeps the 9 as a leftover past the end.
        if (a > static_cast<std::int64_t>(items.size())) return false;
        out.emplace(std::move(items), static_cast<std::size_t>(a), static_cast<std::int32_t>(b));
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string nrbfFixturePath(std::string_view name) {
    std::string path = MD_TEST_DIR;
    path += "/fixtures/nrbf/";
    return path += name;
}

// Binary mode keeps line endings and record bytes as they are. A file that cannot be opened gives
// an empty string, just as an empty file does.
std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string formatDump(const nrbf::Schema& schema, const nrbf::Record& record) {
    std::string out = "type=" + schema.className + ", " + schema.libraryName + "\n";
    for (std::size_t i = 0; i < schema.members.size(); ++i) {
        out += schema.members[i].name + "=";
        const nrbf::Value& v = record.values[i];
        // A value holds one alternative at a time, so at most one of these four tests prints. A
        // missing string prints as bare null, while the text "null" has quotes.
        if (auto* n = std::get_if<std::int32_t>(&v)) out += std::to_string(*n);
        if (auto* d = std::get_if<double>(&v)) out += dumpDouble(*d);
        if (auto* s = std::get_if<std::optional<std::string>>(&v)) {
            out += *s ? dumpString(**s) : "null";
        }
        if (auto* l = std::get_if<std::optional<nrbf::IntList>>(&v)) {
            out += *l ? dumpList(**l) : "null";
        }
        out += "\n";
    }
    // With members A, B, C and sameAs -1, -1, 0 this adds the single line same.C=A.
    for (std::size_t i = 0; i < record.sameAs.size(); ++i) {
        if (record.sameAs[i] >= 0) {
            out += "same." + schema.members[i].name + "=" +
                   schema.members[static_cast<std::size_t>(record.sameAs[i])].name + "\n";
        }
    }
    return out;
}

std::optional<nrbf::Record> parseRecipe(const nrbf::Schema& schema, std::string_view text,
                                        std::string* error) {
    // Each value must start out holding its member's type: a null line leaves it untouched, and
    // the list case below takes a reference to it with std::get, which throws on another type.
    nrbf::Record record = nrbf::emptyRecord(schema);
    record.sameAs.assign(schema.members.size(), -1);
    std::size_t member = 0;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // Blank and comment lines count too, so the number in a message matches the file.
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::string where = "recipe line " + std::to_string(lineNo);
        // Splits at the first " = ", so a quoted value may contain another.
        auto eq = line.find(" = ");
        if (eq == std::string_view::npos) return failWith(error, where + ": no ' = '");
        std::string_view name = line.substr(0, eq), value = line.substr(eq + 3);
        // Members must come in schema order, so a skipped, repeated or surplus one stops here.
        if (member >= schema.members.size() || name != schema.members[member].name) {
            return failWith(error, where + ": unexpected member " + std::string(name));
        }
        const nrbf::Member& m = schema.members[member];
        bool ok = true;
        // Only earlier members are searched, as later ones have no value yet; naming one ends as a
        // bad value. The value is copied and sameAs records the sharing. A string value starts
        // with a quote, so it cannot be mistaken for this form.
        if (value.substr(0, 5) == "same ") {
            std::string_view other = value.substr(5);
            ok = false;
            for (std::size_t j = 0; j < member; ++j) {
                if (schema.members[j].name == other) {
                    record.values[member] = record.values[j];
                    record.sameAs[member] = static_cast<int>(j);
                    ok = true;
                }
            }
        } else if (m.type == nrbf::MemberType::Int32) {
            std::int32_t v = 0;
            ok = number(value, v);
            record.values[member] = v;
        } else if (m.type == nrbf::MemberType::Double) {
            double v = 0;
            ok = number(value, v);
            record.values[member] = v;
        } else if (value != "null") {
            if (m.type == nrbf::MemberType::String) {
                std::string s;
                ok = parseString(value, s);
                record.values[member] = std::optional<std::string>(std::move(s));
            } else {
                ok =
                    parseList(value, std::get<std::optional<nrbf::IntList>>(record.values[member]));
            }
        }
        if (!ok) return failWith(error, where + ": bad value for " + m.name);
        ++member;
    }
    // Catches a recipe that ends early, which the order check inside the loop cannot see.
    if (member != schema.members.size()) {
        return failWith(error, "recipe has " + std::to_string(member) + " members");
    }
    return record;
}

}  // namespace md::test
