// The players' pages quote the tool, and every quote is held against what the
// code holds: the window descriptions, the copy command's captions (read back
// from the command itself on the in-memory form), the start-up messages, the
// tag table and the examples window's lines; each worked example is run
// through "生成" on the in-memory form. A renamed caption in the code or a
// misspelt one in a page fails here.
//
// How a page marks what it quotes (README.zh-CN.md says so to its readers):
// - 「…」 holds a text of the tool, exactly: anywhere in the page, every pair.
// - Inline code holding "<" is a tag or tag pair of the table, or one of the
//   examples window's lines, unless it sits in one of the two tables below.
// - A worked-example table starts with the header row kExamplesHeader; a row
//   is three inputs (inline code, or kEmpty), a colour (「option caption」),
//   kTicked or kUnticked for the enlarge check box, and the line (inline code).
// - The tag table starts with kTagsHeader; a row is a colour and two cells of
//   `opening`…`closing`, without and with the enlarge check box.
// - The owner's places (published.txt) appear as a line starting with their
//   label, followed by <address> or the page's "not set" words.
//
// The pages are UTF-8 and the tool's texts GBK (this file's plain literals are
// GBK too): the tool's texts are converted to UTF-8 before any comparison, and
// the page's strings below are UTF-8 literals. The checkout is given on the
// command line by CTest, never compiled in.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/controls/picture_button.h"
#include "app/form.h"
#include "app/shell.h"
#include "markup/chat_markup.h"
#include "tests/unit/memory_form.h"
#include "ui/examples/examples_window.h"
#include "ui/main/main_window.h"

namespace {

std::string g_checkout;  // from the command line

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// One conversion with iconv; a byte sequence the other side cannot hold
// stops the test rather than being skipped.
std::string Convert(const char* to, const char* from, const std::string& in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv has no ") + from + " to " + to);
    std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
    std::string out(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1))
        throw std::runtime_error(std::string("cannot convert from ") + from + " to " + to + ": " + std::strerror(errno) +
                                 " in \"" + in + "\"");
    out.resize(out.size() - dstLeft);
    return out;
}
std::string Utf8(const Text& gbk) { return Convert("UTF-8", "GBK", gbk); }
Text Gbk(const std::string& utf8) { return Convert("GBK", "UTF-8", utf8); }

// What the tool shows, says and writes, in UTF-8.
struct ToolTexts {
    std::set<std::string> quotable;    // what 「…」 may hold
    std::set<std::string> mustQuote;   // what the Chinese guide must quote
    std::set<std::string> tags;        // each opening and closing string, and each single tag
    std::set<std::string> singleTags;  // <red>, </red>, <big>, ...
    std::set<std::string> exampleLines;
};

// "<red><big>" gives "<red>" and "<big>".
std::vector<std::string> SingleTags(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t at = s.find('<'); at != std::string::npos; at = s.find('<', at + 1))
        out.push_back(s.substr(at, s.find('>', at) - at + 1));
    return out;
}

// The copy button's captions as the command writes them, with the clipboard
// taking the line and refusing it.
std::vector<std::string> CopyCaptions() {
    const ControlDesc* button = nullptr;
    for (std::size_t i = 0; i < MainWindow.count; ++i)
        if (MainWindow.controls[i].onClick == Copy) button = &MainWindow.controls[i];
    if (button == nullptr) throw std::runtime_error("no control of the main window is bound to Copy");
    std::vector<std::string> captions;
    for (bool works : {true, false}) {
        memory_form::Reset();
        if (!LoadWindow(WindowId::Main)) throw std::runtime_error("the main window did not load");
        memory_form::SetClipboardSucceeds(works);
        memory_form::Click(WindowId::Main, button->unit);
        captions.push_back(Utf8(ReadText(WindowId::Main, button->unit)));
    }
    memory_form::Reset();
    return captions;
}

const ToolTexts& Tool() {
    static const ToolTexts texts = [] {
        ToolTexts t;
        auto shown = [&t](const char* gbk) {
            if (*gbk == '\0') return;
            t.quotable.insert(Utf8(gbk));
            t.mustQuote.insert(Utf8(gbk));
        };
        for (WindowId id : {WindowId::Main, WindowId::Examples}) {
            const WindowDesc& w = DescriptionOf(id);
            shown(w.title);
            for (std::size_t i = 0; i < w.count; ++i) {
                const ControlDesc& c = w.controls[i];
                shown(c.text);
                if (c.picture != nullptr) shown(c.picture->ToolTip);
                // What a screen reader reads may be quoted; the page need not.
                for (const char* read : {c.accName, c.accDescription})
                    if (*read != '\0') t.quotable.insert(Utf8(read));
            }
        }
        for (const std::string& caption : CopyCaptions()) {
            t.quotable.insert(caption);
            t.mustQuote.insert(caption);
        }
        // The start-up failure box: each message, and each line of the box.
        for (const char* message : {kMessageDescriptions, kMessageStartWindow}) {
            t.quotable.insert(Utf8(message));
            std::istringstream box(Utf8(FatalErrorText(message)));
            for (std::string line; std::getline(box, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (!line.empty()) t.quotable.insert(line);
            }
        }
        for (const auto& colour : ChatMarkup)
            for (const TagPair& pair : colour)
                for (const char* tag : {pair.opening, pair.closing}) {
                    t.tags.insert(Utf8(tag));
                    for (const std::string& single : SingleTags(Utf8(tag))) {
                        t.tags.insert(single);
                        t.singleTags.insert(single);
                    }
                }
        for (const char* line : kExampleTexts) t.exampleLines.insert(Utf8(line));
        return t;
    }();
    return texts;
}

// ---- Reading a page ---------------------------------------------------------

const std::string kOpenQuote = U8(u8"「");
const std::string kCloseQuote = U8(u8"」");
const std::string kExamplesHeader = U8(u8"| 前边的字 | 要变色的字 | 后边的字 | 颜色 | 字体加大 | 生成的结果 |");
const std::string kTagsHeader = U8(u8"| 颜色 | 不勾「字体加大」 | 勾选「字体加大」 |");
const std::string kEmpty = U8(u8"（空）");
const std::string kTicked = U8(u8"勾选");
const std::string kUnticked = U8(u8"不勾");
const std::string kEllipsis = U8(u8"…");

struct Piece {
    int line;
    std::string text;
};

struct Page {
    std::string name;
    std::vector<std::string> lines;
    std::vector<Piece> quotes;  // 「…」
    std::vector<Piece> code;    // inline code outside the two tables
    std::vector<Piece> allCode;
    std::vector<std::vector<Piece>> examples;  // rows of cells, worked-example tables
    std::vector<std::vector<Piece>> tagRows;
    std::vector<std::string> faults;  // what the page does that this reader refuses

    void Fault(int line, const std::string& what) { faults.push_back(name + ":" + std::to_string(line) + ": " + what); }
};

std::string Trim(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool IsFence(const std::string& line) {
    const std::string t = Trim(line);
    return t.rfind("```", 0) == 0 || t.rfind("~~~", 0) == 0;
}

// Inline code spans of one line, as CommonMark reads them: a run of n
// backticks up to the next run of exactly n. A span left open is refused
// (it might run on to the next line, which this reader does not follow).
std::vector<std::string> CodeSpans(Page& page, int number, const std::string& line) {
    std::vector<std::string> spans;
    std::size_t at = 0;
    while ((at = line.find('`', at)) != std::string::npos) {
        std::size_t run = line.find_first_not_of('`', at);
        if (run == std::string::npos) run = line.size();
        const std::size_t n = run - at;
        std::size_t close = run;
        for (;;) {
            close = line.find('`', close);
            if (close == std::string::npos) break;
            std::size_t end = line.find_first_not_of('`', close);
            if (end == std::string::npos) end = line.size();
            if (end - close == n) break;
            close = end;
        }
        if (close == std::string::npos) {
            page.Fault(number, "a code span left open");
            return spans;
        }
        std::string content = line.substr(run, close - run);
        if (content.size() >= 2 && content.front() == ' ' && content.back() == ' ' &&
            content.find_first_not_of(' ') != std::string::npos)
            content = content.substr(1, content.size() - 2);
        spans.push_back(content);
        at = close + n;
    }
    return spans;
}

void ReadQuotes(Page& page, int number, const std::string& line) {
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = line.find(kOpenQuote, at);
        const std::size_t strayClose = line.find(kCloseQuote, at);
        if (open == std::string::npos) {
            if (strayClose != std::string::npos) page.Fault(number, "a closing quote mark without its opening one");
            return;
        }
        if (strayClose < open) page.Fault(number, "a closing quote mark without its opening one");
        const std::size_t close = line.find(kCloseQuote, open);
        if (close == std::string::npos) {
            page.Fault(number, "a quote mark left open");
            return;
        }
        const std::size_t start = open + kOpenQuote.size();
        const std::string text = line.substr(start, close - start);
        if (text.find(kOpenQuote) != std::string::npos) page.Fault(number, "a quote inside a quote");
        page.quotes.push_back({number, text});
        at = close + kCloseQuote.size();
    }
}

// The cells of a table row; a cell with an escaped bar is refused rather
// than split in the wrong place.
std::vector<std::string> Cells(Page& page, int number, const std::string& line) {
    const std::string t = Trim(line);
    if (t.find('\\') != std::string::npos) page.Fault(number, "a backslash in a checked table's row");
    std::vector<std::string> cells;
    std::string inner = t.substr(1, t.size() >= 2 && t.back() == '|' ? t.size() - 2 : t.size() - 1);
    std::size_t at = 0;
    for (;;) {
        const std::size_t bar = inner.find('|', at);
        cells.push_back(Trim(inner.substr(at, bar == std::string::npos ? std::string::npos : bar - at)));
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    return cells;
}

Page ReadPage(const std::string& file) {
    Page page;
    page.name = file;
    std::ifstream in(g_checkout + "/" + file, std::ios::binary);
    if (!in) {
        page.Fault(0, "cannot be read");
        return page;
    }
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        page.lines.push_back(line);
    }
    enum { Prose, Fenced, HeaderSeen, Rows } state = Prose;
    bool tagTable = false;
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const int number = int(i) + 1;
        const std::string& line = page.lines[i];
        ReadQuotes(page, number, line);
        if (state == Fenced) {
            if (IsFence(line)) state = Prose;
            else if (line.find('<') != std::string::npos)
                page.Fault(number, "\"<\" in a fenced block, where tags are not read: quote tags inline");
            continue;
        }
        if (IsFence(line)) {
            state = Fenced;
            continue;
        }
        const std::string t = Trim(line);
        if (state == HeaderSeen) {
            if (t.rfind("|-", 0) != 0 && t.rfind("| -", 0) != 0) page.Fault(number, "a checked table without its delimiter row");
            state = Rows;
            continue;
        }
        if (state == Rows && t.rfind('|', 0) != 0) state = Prose;
        const std::vector<std::string> spans = CodeSpans(page, number, line);
        for (const std::string& s : spans) page.allCode.push_back({number, s});
        if (state == Rows) {
            std::vector<Piece> row;
            for (const std::string& cell : Cells(page, number, line)) row.push_back({number, cell});
            (tagTable ? page.tagRows : page.examples).push_back(row);
            continue;
        }
        if (t == kExamplesHeader || t == kTagsHeader) {
            tagTable = t == kTagsHeader;
            state = HeaderSeen;
            continue;
        }
        for (const std::string& s : spans) page.code.push_back({number, s});
    }
    if (state == Fenced) page.Fault(int(page.lines.size()), "a fenced block left open");
    return page;
}

// One inline-code cell: its content; kEmpty is the empty text.
bool CodeCell(Page& page, const Piece& cell, std::string& out, bool emptyAllowed) {
    if (emptyAllowed && cell.text == kEmpty) {
        out.clear();
        return true;
    }
    std::vector<std::string> spans = CodeSpans(page, cell.line, cell.text);
    if (spans.size() != 1 || cell.text.front() != '`' || cell.text.back() != '`') {
        page.Fault(cell.line, "a cell that is not one code span: " + cell.text);
        return false;
    }
    out = spans[0];
    return true;
}

// The option button of the main window whose caption the cell quotes.
const char* ColourUnit(Page& page, const Piece& cell) {
    if (cell.text.rfind(kOpenQuote, 0) == 0 && cell.text.size() > kOpenQuote.size() + kCloseQuote.size() &&
        cell.text.compare(cell.text.size() - kCloseQuote.size(), kCloseQuote.size(), kCloseQuote) == 0) {
        const std::string caption =
            cell.text.substr(kOpenQuote.size(), cell.text.size() - kOpenQuote.size() - kCloseQuote.size());
        for (std::size_t i = 0; i < MainWindow.count; ++i) {
            const ControlDesc& c = MainWindow.controls[i];
            if (c.kind == Kind::OptionButton && Utf8(c.text) == caption) return c.unit;
        }
    }
    page.Fault(cell.line, "not a colour the window offers: " + cell.text);
    return nullptr;
}

// "生成" on a freshly loaded main window, fed as a player would.
std::string Generated(const std::string& before, const std::string& coloured, const std::string& after,
                      const char* optionUnit, bool enlarge) {
    memory_form::Reset();
    if (!LoadWindow(WindowId::Main)) throw std::runtime_error("the main window did not load");
    memory_form::Type(WindowId::Main, "编辑框1", Gbk(before));
    memory_form::Type(WindowId::Main, "编辑框2", Gbk(coloured));
    memory_form::Type(WindowId::Main, "编辑框3", Gbk(after));
    memory_form::Click(WindowId::Main, optionUnit);
    if (enlarge) memory_form::Click(WindowId::Main, "选择框1");
    memory_form::Click(WindowId::Main, "按钮4");
    const std::string line = Utf8(ReadText(WindowId::Main, "编辑框4"));
    memory_form::Reset();
    return line;
}

// ---- The owner's places -----------------------------------------------------

struct Place {
    const char* key;
    std::string zhLabel;  // empty: not on that page
    std::string enLabel;
    bool address;         // a web or mail address, shown as <...>
};

const Place kPlaces[] = {
    {"download", U8(u8"**下载地址：**"), "**Download:**", true},
    {"report", U8(u8"**报告问题：**"), "**Report a problem:**", true},
    {"publisher", U8(u8"**发布者：**"), "", false},
};
const std::string kZhNotSet = U8(u8"尚未公布。");
const std::string kEnNotSet = "not published yet.";

std::map<std::string, std::string> ReadPublished(std::vector<std::string>& faults) {
    std::map<std::string, std::string> values;
    std::ifstream in(g_checkout + "/published.txt", std::ios::binary);
    if (!in) {
        faults.push_back("published.txt cannot be read");
        return values;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::size_t eq = line.find('=');
        const std::string key = line.substr(0, eq);
        bool known = false;
        for (const Place& p : kPlaces) known = known || key == p.key;
        if (eq == std::string::npos || !known || values.count(key)) {
            faults.push_back("published.txt:" + std::to_string(number) + ": not one of its names, once each: " + line);
            continue;
        }
        values[key] = Trim(line.substr(eq + 1));
    }
    for (const Place& p : kPlaces) {
        if (!values.count(p.key)) faults.push_back(std::string("published.txt: no line for ") + p.key);
        const std::string& v = values[p.key];
        if (p.address && !v.empty() && v.rfind("https://", 0) != 0 && v.rfind("mailto:", 0) != 0)
            faults.push_back(std::string("published.txt: ") + p.key + " is not an https: or mailto: address: " + v);
        if (v.find_first_of("<>") != std::string::npos)
            faults.push_back(std::string("published.txt: ") + p.key + " holds < or >: " + v);
    }
    return values;
}

// ---- The checks -------------------------------------------------------------

const char* const kPages[] = {"README.zh-CN.md", "README.md"};
constexpr const char* kGuide = "README.zh-CN.md";

std::string Faults(const Page& page) {
    std::string all;
    for (const std::string& f : page.faults) all += f + "\n";
    return all;
}

TEST(PlayerPages, EveryQuoteIsATextOfTheTool) {
    for (const char* file : kPages) {
        Page page = ReadPage(file);
        EXPECT_EQ(Faults(page), "");
        for (const Piece& q : page.quotes)
            EXPECT_TRUE(Tool().quotable.count(q.text))
                << file << ":" << q.line << ": " << kOpenQuote << q.text << kCloseQuote
                << " is no caption, message or name the tool has";
    }
}

TEST(PlayerPages, CodeWithTagsIsATagOrAnExamplesWindowLine) {
    for (const char* file : kPages) {
        Page page = ReadPage(file);
        for (const Piece& c : page.code) {
            if (c.text.find_first_of("<>") == std::string::npos) continue;
            EXPECT_TRUE(Tool().tags.count(c.text) || Tool().exampleLines.count(c.text))
                << file << ":" << c.line << ": `" << c.text
                << "` is neither a tag of the table nor a line of the examples window"
                   " (a line that generate gives belongs in a worked-example table)";
        }
    }
}

TEST(PlayerPages, TheGuideQuotesEveryCaptionAndEveryTag) {
    Page page = ReadPage(kGuide);
    std::set<std::string> quoted;
    for (const Piece& q : page.quotes) quoted.insert(q.text);
    for (const std::string& caption : Tool().mustQuote)
        EXPECT_TRUE(quoted.count(caption)) << kGuide << " never quotes " << kOpenQuote << caption << kCloseQuote;
    for (const std::string& tag : Tool().singleTags) {
        bool shown = false;
        for (const Piece& c : page.allCode) shown = shown || c.text.find(tag) != std::string::npos;
        EXPECT_TRUE(shown) << kGuide << " never shows the tag " << tag;
    }
}

TEST(PlayerPages, WorkedExamplesAreWhatGenerateGives) {
    Page page = ReadPage(kGuide);
    EXPECT_GE(page.examples.size(), 5u) << "the guide's worked examples were not found";
    bool typedTag = false;
    for (const std::vector<Piece>& row : page.examples) {
        ASSERT_EQ(row.size(), 6u) << kGuide << ":" << row.front().line << ": a worked example has six cells";
        std::string before, coloured, after, expected;
        const char* option = ColourUnit(page, row[3]);
        const bool cellsRead = CodeCell(page, row[0], before, true) && CodeCell(page, row[1], coloured, true) &&
                               CodeCell(page, row[2], after, true) && CodeCell(page, row[5], expected, false);
        if (row[4].text != kTicked && row[4].text != kUnticked)
            page.Fault(row[4].line, "the enlarge cell is neither " + kTicked + " nor " + kUnticked);
        if (!cellsRead || option == nullptr) continue;
        const std::string line = Generated(before, coloured, after, option, row[4].text == kTicked);
        EXPECT_EQ(line, expected) << kGuide << ":" << row[0].line << ": the page shows " << expected
                                  << "\n  where generate gives " << line;
        typedTag = typedTag || (before + coloured + after).find('<') != std::string::npos;
    }
    EXPECT_TRUE(typedTag) << "no worked example shows a \"<\" typed into an input going into the line";
    EXPECT_EQ(Faults(page), "");
}

TEST(PlayerPages, TagTableIsWhatGenerateWritesAroundTheColouredWords) {
    Page page = ReadPage(kGuide);
    std::set<std::string> colours;
    for (const std::vector<Piece>& row : page.tagRows) {
        ASSERT_EQ(row.size(), 3u) << kGuide << ":" << row.front().line << ": a tag row has three cells";
        const char* option = ColourUnit(page, row[0]);
        if (option == nullptr) continue;
        colours.insert(option);
        for (int enlarge = 0; enlarge < 2; ++enlarge) {
            const Piece& cell = row[1 + enlarge];
            const std::vector<std::string> spans = CodeSpans(page, cell.line, cell.text);
            ASSERT_EQ(spans.size(), 2u) << kGuide << ":" << cell.line << ": " << cell.text;
            ASSERT_EQ(cell.text, "`" + spans[0] + "`" + kEllipsis + "`" + spans[1] + "`")
                << kGuide << ":" << cell.line;
            const std::string line = Generated("", kEllipsis, "", option, enlarge == 1);
            EXPECT_EQ(line, spans[0] + kEllipsis + spans[1])
                << kGuide << ":" << cell.line << ": the page shows " << cell.text << "\n  where generate writes " << line;
        }
    }
    EXPECT_EQ(colours.size(), 3u) << kGuide << ": the tag table has a row for each colour";
    EXPECT_EQ(Faults(page), "");
}

// The addresses and the publisher's name come from published.txt, and only
// from there: where one is not set, the page says so; the guide names no
// other web address.
TEST(PlayerPages, PlacesAreWhatPublishedTxtHolds) {
    std::vector<std::string> faults;
    std::map<std::string, std::string> values = ReadPublished(faults);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    for (const char* file : kPages) {
        const bool zh = std::string(file) == kGuide;
        Page page = ReadPage(file);
        std::set<int> placeLines;
        for (const Place& p : kPlaces) {
            const std::string& label = zh ? p.zhLabel : p.enLabel;
            if (label.empty()) continue;
            const std::string& value = values[p.key];
            const std::string want = value.empty() ? (zh ? kZhNotSet : kEnNotSet) : p.address ? "<" + value + ">" : value;
            int found = 0;
            for (std::size_t i = 0; i < page.lines.size(); ++i) {
                const std::string t = Trim(page.lines[i]);
                if (t.rfind(label, 0) != 0) continue;
                ++found;
                placeLines.insert(int(i));
                EXPECT_EQ(Trim(t.substr(label.size())), want)
                    << file << ":" << i + 1 << ": " << p.key << " should read " << want << " as published.txt has it";
            }
            EXPECT_EQ(found, 1) << file << ": the line for " << p.key << " (" << label << ")";
        }
        if (!zh) continue;
        for (std::size_t i = 0; i < page.lines.size(); ++i)
            if (!placeLines.count(int(i)) && (page.lines[i].find("http://") != std::string::npos ||
                                              page.lines[i].find("https://") != std::string::npos))
                ADD_FAILURE() << file << ":" << i + 1 << ": a web address that published.txt does not hold";
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CHECKOUT (the folder of README.zh-CN.md; CTest gives it)\n", argv[0]);
        return 2;
    }
    g_checkout = argv[1];
    return RUN_ALL_TESTS();
}
