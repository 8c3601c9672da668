// Drives the dialogue with arbitrary bytes and checks its contract: it ends;
// it prints the complete result block with finite numbers (status 0) or an
// error (status 1); every message is plain text, and every rejected token it
// names stands in the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/dialogue.hpp"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "contract broken: %s\n", what);
        std::abort();
    }
}

std::size_t Count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Reads an escaped token name from its opening quote's successor to its
// closing quote, undoing the escapes.
std::string Unquote(std::string_view s, std::size_t* at) {
    std::string out;
    std::size_t i = *at;
    for (; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        Check(i + 1 < s.size(), "escape at the end");
        const char c = s[++i];
        if (c == 'n')
            out += '\n';
        else if (c == 'r')
            out += '\r';
        else if (c == 't')
            out += '\t';
        else if (c == 'x') {
            Check(i + 2 < s.size(), "short hex escape");
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            Check(c == '\\' || c == '"', "unknown escape");
            out += c;
        }
    }
    Check(i < s.size(), "token name closes");
    *at = i;
    return out;
}

// Each of the five result lines holds three numbers in the fixed format.
void CheckResultLine(std::string_view line) {
    const std::size_t open = line.find('(');
    Check(open != std::string_view::npos && line.back() == ')', "result line shape");
    std::string_view fields = line.substr(open + 1, line.size() - open - 2);
    int count = 0;
    while (!fields.empty()) {
        const std::size_t comma = fields.find(", ");
        std::string_view f = fields.substr(0, comma);
        Check(f.size() >= 5, "field narrower than five characters");
        while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
        Check(f != "-0.00", "negative zero printed");
        bool digits = false, point = false;
        for (std::size_t i = 0; i < f.size(); ++i) {
            const char c = f[i];
            if (c >= '0' && c <= '9')
                digits = true;
            else if (c == '.' && !point)
                point = true;
            else
                Check(c == '-' && i == 0, "a field is not a finite number");
        }
        Check(digits && point && f.size() >= 4 && f[f.size() - 3] == '.', "two decimals");
        ++count;
        if (comma == std::string_view::npos) break;
        fields.remove_prefix(comma + 2);
    }
    Check(count == 3, "three numbers on a result line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    viewframe::StringSource in(input, 1 + size % 7);  // reads of odd sizes split tokens
    viewframe::StringSink out, err;
    const int status = viewframe::RunDialogue(in, out, err, {});
    const std::string_view o = out.text(), e = err.text();

    for (unsigned char c : e) Check(c == '\n' || (c >= 0x20 && c < 0x7f), "raw byte in a message");

    const std::string_view marker = "\n\n\nHere's the output...\n\n";
    const std::size_t block = o.find(marker);
    if (status == 0) {
        Check(block != std::string_view::npos, "status 0 without the result block");
        std::string_view rest = o.substr(block + marker.size());
        const char* labels[] = {"Camera LookFrom = ", "Camera LookAt   = ", "U = ", "V = ", "N = "};
        for (const char* label : labels) {
            Check(rest.starts_with(label), "result line label");
            const std::size_t end = rest.find('\n');
            Check(end != std::string_view::npos, "result line end");
            CheckResultLine(rest.substr(0, end));
            rest.remove_prefix(end + 1);
            if (std::string_view(label).starts_with("Camera LookAt")) {
                Check(rest.starts_with("\n"), "empty line after the camera");
                rest.remove_prefix(1);
            }
        }
        // A frame that is not orthonormal to float precision gets one line
        // more, after an empty one; nothing else follows the N line.
        constexpr std::string_view kSkew = "\nThis frame is not orthonormal to float precision: |U.V| = ";
        if (rest.starts_with(kSkew)) {
            Check(rest.find('\n', kSkew.size()) == rest.size() - 1, "the skew line ends the output");
            rest = {};
        }
        Check(rest.empty(), "nothing after the N line");
    } else {
        Check(status == 1, "status is 0 or 1");
        Check(block == std::string_view::npos, "result block with a failure status");
        Check(e.ends_with("was complete\n") || e.find("read error") != std::string_view::npos, "a failure says why");
    }

    // Every message but the last (on failure) asked for its group again, and
    // a frame beyond the float range for both groups: Look From, then Look At
    // unless the input ended in Look From.
    const std::size_t prompts = Count(o, "Enter camera Look From") + Count(o, "Enter camera Look At");
    const std::size_t messages = Count(e, "\n") - (status == 0 ? 0 : 1);
    const std::size_t both = Count(e, "too far from Look From");
    const bool ended_in_look_from = status != 0 && o.ends_with("Enter camera Look From (eg. 3 3 -3): ");
    Check(prompts == messages + both + (ended_in_look_from ? 1 : 2), "one message for each prompt repeated");

    // Each token a message names stands in the input.
    for (std::size_t at = e.find("viewframe: \""); at != std::string_view::npos; at = e.find("viewframe: \"", at)) {
        at += 12;
        std::string name = Unquote(e, &at);
        if (name.size() > 3 && name.ends_with("...")) name.resize(name.size() - 3);
        Check(input.find(name) != std::string_view::npos, "a named token is not in the input");
    }
    return 0;
}
