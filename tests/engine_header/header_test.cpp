// header_test.cpp: korvex.h declares each procedure once, one declaration a
// line, and its binding table (KVX_PROCS) follows those declarations: every
// entry's type is the type of the procedure declared (checked as the test is
// compiled), and the table lists the declared procedures, all of them, in the
// order of their declarations.
#include <fstream>
#include <regex>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "korvex.h"

namespace {

// A table entry whose return or parameter types differ from its declaration,
// or that names no declared procedure, stops the build here.
#define KVX_CHECK_AGAINST_DECLARATION(ret, name, params)                 \
    static_assert(std::is_same_v<decltype(&::name), kvx_##name##_fn>, \
                  #name ": the binding table differs from the declaration");
KVX_PROCS(KVX_CHECK_AGAINST_DECLARATION)
#undef KVX_CHECK_AGAINST_DECLARATION

std::vector<std::string> TableNames() {
    std::vector<std::string> names;
#define KVX_NAME(ret, name, params) names.push_back(#name);
    KVX_PROCS(KVX_NAME)
#undef KVX_NAME
    return names;
}

// The names of the procedures declared in the header text, in their order:
// every line that starts with KVX_API and ends its declaration on that line.
struct Declarations {
    std::vector<std::string> names;
    std::vector<std::string> unfinished;  // KVX_API lines that run on to the next line
};

Declarations DeclaredIn(const std::string& text) {
    static const std::regex declaration(R"re(^KVX_API\b[^(]*?\b(\w+)\s*\(.*\);)re");
    Declarations found;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        std::smatch m;
        if (std::regex_search(line, m, declaration)) {
            found.names.push_back(m[1]);
        } else if (line.rfind("KVX_API", 0) == 0) {
            found.unfinished.push_back(line);
        }
        at = end + 1;
    }
    return found;
}

std::string HeaderText() {
    std::ifstream in(KORVEX_HEADER_PATH);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(EngineHeader, TheBindingTableListsEveryDeclarationInOrder) {
    const std::string text = HeaderText();
    ASSERT_FALSE(text.empty()) << KORVEX_HEADER_PATH;
    const Declarations d = DeclaredIn(text);
    EXPECT_TRUE(d.unfinished.empty()) << "a declaration over more than one line: " << d.unfinished[0];
    EXPECT_EQ(d.names, TableNames());
}

TEST(EngineHeader, TheReadingOfDeclarationsSeesWhatItMust) {
    const Declarations d = DeclaredIn(
        "KVX_API void engine_stop(void); /* a comment (with brackets) */\n"
        "KVX_API kvx_timer *timer_Add(kvx_proc proc, uint32_t interval);\n"
        "/* KVX_API void not_a_declaration(void); */\n"
        "KVX_API void spr_sDraw(kvx_texture *tex,\n"
        "                       float x);\n");
    EXPECT_EQ(d.names, (std::vector<std::string>{"engine_stop", "timer_Add"}));
    ASSERT_EQ(d.unfinished.size(), 1u);
    EXPECT_EQ(d.unfinished[0], "KVX_API void spr_sDraw(kvx_texture *tex,");
}

}  // namespace
