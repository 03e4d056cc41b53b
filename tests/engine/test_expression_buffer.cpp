/*
 * Tests for the buffer that builds expression text, cuts it into lines for a sink and takes text
 * back. Text goes in through append and append_term. flush_lines cuts every line the break rule
 * allows and hands each one to the attached sink. undo returns to an earlier written length and
 * pulls whole lines back from the sink into the pending text. Three counters are checked against
 * each other: totalWritten (characters handed to the sink), written_length (that plus the pending
 * text) and currentWritten (characters sent out in the current expression, whether or not they
 * were taken back); the script-file sink pads each line to 70 with CR LF, seeks back over lines
 * taken back and reads the last line back for the sign check.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "expression_buffer.h"
#include "memory_sink.h"
#include "script_sink.h"
#include "state.h"
#include "text_file.h"
#include "work_dir.h"

namespace vorlan {
namespace {

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// Joins with no separator, so the lines plus the pending text can be compared with everything
// appended.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line;
    return all;
}

// ---- AppendTerm and AppendFactor ----------------------------------------

struct TermCase {
    const char* before;
    const char* term;
    // 1 or -1 appends the term bare, a magnitude of 2 or more brackets it, and 0 appends nothing,
    // as the last case shows.
    int multiplicity;
    bool negate;
    const char* after;
    const char* termAfter;  // the caller's string after the call
};

class AppendTermTable : public ::testing::TestWithParam<TermCase> {};

TEST_P(AppendTermTable, SignsAndBrackets) {
    const TermCase& c = GetParam();
    ExpressionBuffer buffer;
    buffer.append(c.before);
    std::string term = c.term;
    // append_term takes the term by reference: a leading "-" of a bare term is stripped from the
    // caller's string and flips the sign, while a bracketed term keeps its "-" inside the
    // brackets.
    buffer.append_term(term, c.multiplicity, c.negate);
    EXPECT_EQ(buffer.text(), c.after);
    EXPECT_EQ(term, c.termAfter);
}

// A negation turns a trailing "+" into "-" and, for a bare term, a trailing "-" into "+"; before a
// bracket a trailing "-" gains a second "-"; after "*" a "-" is added; a term negated twice comes
// out unsigned.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppendTermTable,
    ::testing::Values(
        TermCase{"", "R1", 1, false, "R1", "R1"},
        TermCase{"", "R1", 1, true, "-R1", "R1"},
        TermCase{"A*", "R1", -1, false, "A*R1", "R1"},          // the sign of a weight is no negation
        TermCase{"A+", "R1", 1, true, "A-R1", "R1"},
        TermCase{"A-", "R1", 1, true, "A+R1", "R1"},
        TermCase{"A*", "R1", 1, true, "A*-R1", "R1"},
        TermCase{"", "-R1", 1, false, "-R1", "R1"},             // leading "-" taken off the term
        TermCase{"A+", "-R1", 1, false, "A-R1", "R1"},
        TermCase{"A+", "-R1", -1, true, "A+R1", "R1"},
        TermCase{"A+", "R1+R2", 2, false, "A+(R1+R2)", "R1+R2"},
        TermCase{"A+", "R1+R2", 2, true, "A-(R1+R2)", "R1+R2"},
        TermCase{"A-", "R1+R2", -3, true, "A--(R1+R2)", "R1+R2"},  // a trailing "-" stays
        TermCase{"", "R1+R2", 2, true, "-(R1+R2)", "R1+R2"},
        TermCase{"A", "-G1", 2, false, "A(-G1)", "-G1"},        // compound: "-" kept in the term
        TermCase{"A+", "R1", 0, true, "A+", "R1"}));

// AppendFactor appends the name and a "*", bracketing the name when the weight's magnitude is 2 or
// more, whatever its sign.
TEST(AppendFactor, BracketsCompoundNames) {
    std::string product;
    AppendFactor(product, "R1", 1);
    AppendFactor(product, "R2+R3", 2);
    AppendFactor(product, "g4", -1);
    AppendFactor(product, "G1-G2", -2);
    EXPECT_EQ(product, "R1*(R2+R3)*g4*(G1-G2)*");
    EXPECT_EQ(AbsValue(-7), 7);
    EXPECT_EQ(AbsValue(3), 3);
}

// ---- break rule ------------------------------------------------------------

// Text with `fill` everywhere and the given characters at the given positions.
std::string Marked(std::size_t length, std::vector<std::pair<std::size_t, char>> marks, char fill = 'a') {
    std::string text(length, fill);
    for (auto [at, c] : marks) text[at] = c;
    return text;
}

struct BreakCase {
    const char* name;
    std::string text;
    std::vector<std::size_t> lineLengths;
};

class BreakRule : public ::testing::TestWithParam<BreakCase> {};

// As these cases show, while more than 70 characters are pending a line is cut before the
// rightmost "(" at positions 1 to 69. With none there, the cut goes before the rightmost "*" or
// "+" in that range, and with none of those either, after 69 characters; "-" never breaks a line.
TEST_P(BreakRule, CutsWhereExpected) {
    const BreakCase& c = GetParam();
    ExpressionBuffer buffer;
    MemoryLineSink sink;
    buffer.attach_sink(&sink);
    buffer.append(c.text);
    buffer.flush_lines();

    std::vector<std::size_t> lengths;
    for (const std::string& line : sink.lines()) lengths.push_back(line.size());
    EXPECT_EQ(lengths, c.lineLengths);
    EXPECT_EQ(Joined(sink.lines()) + buffer.text(), c.text);
    EXPECT_LE(buffer.text().size(), ExpressionBuffer::kMaxPending);
    std::size_t cut = 0;
    for (std::size_t n : c.lineLengths) cut += n;
    // With a fresh buffer and no undo, the characters cut equal both totalWritten and
    // currentWritten, and written_length adds the pending text.
    EXPECT_EQ(buffer.totalWritten(), static_cast<long>(cut));
    EXPECT_EQ(buffer.currentWritten(), static_cast<long>(cut));
    EXPECT_EQ(buffer.written_length(), static_cast<long>(c.text.size()));
}

// In PieceBeyondFiveHundred, eight fallback lines reach 552, so the "*" at 600 sits at pending
// position 48 and the ninth line is 48 long; eight more fallback lines then leave 48 pending.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakRule,
    ::testing::Values(
        BreakCase{"SeventyStays", Marked(70, {{10, '*'}}), {}},
        BreakCase{"BracketBeatsLaterStar", Marked(71, {{40, '('}, {60, '*'}}), {40}},
        BreakCase{"RightmostStarOrPlus", Marked(71, {{30, '+'}, {60, '*'}}), {60}},
        BreakCase{"RightmostBracket", Marked(71, {{20, '('}, {50, '('}, {65, '+'}}), {50}},
        BreakCase{"PositionZeroIsNoBreak", Marked(71, {{0, '('}, {10, '*'}}), {10}},
        BreakCase{"PositionSeventyIsNoBreak", Marked(71, {{70, '('}, {20, '+'}}), {20}},
        BreakCase{"PositionSixtyNine", Marked(71, {{69, '*'}}), {69}},
        BreakCase{"MinusIsNoBreak", Marked(71, {{30, '-'}, {5, '+'}}), {5}},
        BreakCase{"NoBreakCharacter", Marked(71, {{30, '-'}}), {69}},
        BreakCase{"LongMinusChain", Repeat('-', 200), {69, 69}},
        BreakCase{"PieceBeyondFiveHundred", Marked(1200, {{600, '*'}}), {69, 69, 69, 69, 69, 69, 69, 69, 48,
                                                                          69, 69, 69, 69, 69, 69, 69, 69}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BreakRule, RandomTextsKeepTheTextAndTheLineBounds) {
    // The fixed seed keeps every run repeatable: 200 runs, each of 40 pieces of 1 to 30 characters
    // mixing break and non-break characters.
    std::mt19937 random(12345);
    const std::string alphabet = "aR1(+*-)";
    for (int run = 0; run < 200; ++run) {
        ExpressionBuffer buffer;
        MemoryLineSink sink;
        buffer.attach_sink(&sink);
        std::string all;
        for (int piece = 0; piece < 40; ++piece) {
            std::string p(random() % 30 + 1, 'a');
            for (char& c : p) c = alphabet[random() % alphabet.size()];
            all += p;
            buffer.append(p);
            buffer.flush_lines();
        }
        ASSERT_EQ(Joined(sink.lines()) + buffer.text(), all);
        for (std::size_t i = 0; i < sink.lines().size(); ++i) {
            const std::string& line = sink.lines()[i];
            ASSERT_GE(line.size(), 1u);
            // Since every cut falls at a position from 1 to 69, no line can be empty or reach 70.
            ASSERT_LE(line.size(), 69u);
        }
        ASSERT_EQ(buffer.written_length(), static_cast<long>(all.size()));
    }
}

// Without a sink nothing is cut, even far past 70 characters, and totalWritten stays 0.
TEST(BreakRule, NoSinkKeepsTheWholeText) {
    ExpressionBuffer buffer;
    buffer.append(Repeat('a', 300));
    buffer.flush_lines();
    EXPECT_EQ(buffer.text(), Repeat('a', 300));
    EXPECT_EQ(buffer.totalWritten(), 0);
}

// ---- undo with lines in memory --------------------------------------------

struct UndoCase {
    const char* name;
    long target;  // relative to the written length before the expression
    std::size_t linesLeft;
    std::string textLeft;
};

// A line of 40 and a line of 30 go out (each cut before a "("), 41 pending.
const std::string kUndoText = Repeat('a', 40) + "(" + Repeat('b', 29) + "(" + Repeat('c', 19);
// These 21 characters bring the 50 pending to 71, so a second line of "(" and 29 "b" is cut before
// the "(" at pending position 30. That leaves 41 pending and 111 written after the earlier 7.
const std::string kUndoMore = "+" + Repeat('d', 20);

class UndoTable : public ::testing::TestWithParam<UndoCase> {};

TEST_P(UndoTable, CutsBackToTheMark) {
    const UndoCase& c = GetParam();
    ExpressionBuffer buffer;
    MemoryLineSink sink;
    buffer.attach_sink(&sink);
    buffer.add_written(7);  // an earlier expression
    buffer.start_expression();
    for (char ch : kUndoText) {  // one character at a time, flushing as the expansion does
        buffer.append(std::string(1, ch));
        buffer.flush_lines();
    }
    ASSERT_EQ(sink.lines().size(), 1u);  // 40 out, 50 pending
    buffer.append(kUndoMore);
    buffer.flush_lines();
    ASSERT_EQ(sink.lines().size(), 2u);
    const long length = buffer.written_length();

    // Targets count from after the earlier 7, and undo returns the target capped at the written
    // length.
    const long target = 7 + c.target;
    const long expected = target < length ? target : length;
    EXPECT_EQ(buffer.undo(target), expected);
    EXPECT_EQ(buffer.written_length(), expected);
    EXPECT_EQ(sink.lines().size(), c.linesLeft);
    EXPECT_EQ(buffer.text(), c.textLeft);
    // Whatever undo leaves on the sink is the new written length minus the pending text.
    EXPECT_EQ(buffer.totalWritten(), expected - static_cast<long>(c.textLeft.size()));
    EXPECT_EQ(buffer.currentWritten(), 70);  // the undo leaves it alone
}

// The lines are 40 and 30 long, so 70 is the end of the second line. Undoing to 69 pulls that line
// back less its last character, and 25 pulls both lines back.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndoTable,
    ::testing::Values(
        UndoCase{"AboveLength", 200, 2, "(" + Repeat('c', 19) + kUndoMore},
        UndoCase{"AtLength", 111, 2, "(" + Repeat('c', 19) + kUndoMore},
        UndoCase{"InsidePending", 80, 2, "(" + Repeat('c', 9)},
        UndoCase{"ToLineEnd", 70, 2, ""},
        UndoCase{"IntoLastLine", 69, 1, "(" + Repeat('b', 28)},
        UndoCase{"IntoFirstLine", 25, 0, Repeat('a', 25)},
        UndoCase{"ToExpressionStart", 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With no line out to pull back, undo stops at the 5 counted before and only empties the pending
// text.
TEST(Undo, StopsWhenNothingIsLeftToTakeBack) {
    ExpressionBuffer buffer;
    MemoryLineSink sink;
    buffer.attach_sink(&sink);
    buffer.add_written(5);
    buffer.append("ab");
    EXPECT_EQ(buffer.undo(0), 5);
    EXPECT_TRUE(buffer.empty());
}

// The 40-character line is pulled back and cut to 25, then "+c" follows; write_rest sends those 27
// characters as one line, while currentWritten still counts the 40 taken back.
TEST(Undo, RestWrittenAfterTakingBack) {
    ExpressionBuffer buffer;
    MemoryLineSink sink;
    buffer.attach_sink(&sink);
    buffer.append(Repeat('a', 40) + "(" + Repeat('b', 30));
    buffer.flush_lines();
    buffer.undo(25);
    buffer.append("+c");
    EXPECT_EQ(buffer.write_rest(), 27);
    EXPECT_EQ(sink.lines(), std::vector<std::string>{Repeat('a', 25) + "+c"});
    EXPECT_EQ(buffer.written_length(), 27);
    EXPECT_EQ(buffer.currentWritten(), 27 + 40);
}

// ---- the script file --------------------------------------------------------

// A wrapped line as it stands on disk: `blanks` pad it to 70, CR LF ends it.
std::string OnDisk(const std::string& text, std::size_t blanks) { return text + Repeat(' ', blanks) + "\r\n"; }

class ScriptFileTest : public ::testing::Test {
protected:
    // The file is first opened in Write mode and closed, then reopened in Update mode; the undo
    // and read-back tests need to seek back over and reread lines already written.
    void SetUp() override {
        ASSERT_TRUE(file_.open(path_, TextFile::Mode::Write));
        file_.close();
        ASSERT_TRUE(file_.open(path_, TextFile::Mode::Update));
        buffer_.attach_sink(&sink_);
    }
    // Flushes first, so the bytes read include every write made so far.
    std::string Bytes() {
        file_.flush();
        return test::ReadBytes(path_);
    }

    test::WorkDir dir_{test::WorkDir::Mode::Aside};  // outlives the file
    // Members are built in declaration order: path_ needs dir_, sink_ writes to file_, and SetUp
    // attaches buffer_ to sink_.
    std::string path_ = dir_.file("out").string();
    TextFile file_;
    ScriptLineSink sink_{file_};
    ExpressionBuffer buffer_;
};

// Each "\n" written through the file becomes CR LF. The cut before the "(" at 40 gives a
// 40-character line padded by 30 blanks, and the 31 left plus "*b" go out through write_rest
// unpadded, so totalWritten is 40 + 33 = 73.
TEST_F(ScriptFileTest, WrappedLinesArePaddedToSeventyWithCrLf) {
    file_.write("\ndetan= \n");
    buffer_.append(Marked(71, {{40, '('}, {60, '*'}}));
    buffer_.flush_lines();
    buffer_.append("*b");
    buffer_.write_rest();
    file_.write(";");
    EXPECT_EQ(Bytes(), "\r\ndetan= \r\n" + OnDisk(Repeat('a', 40), 30) + "(" + Repeat('a', 19) + "*" +
                           Repeat('a', 10) + "*b;");
    EXPECT_EQ(buffer_.totalWritten(), 73);
}

TEST_F(ScriptFileTest, UndoIntoAWrittenLineRereadsAndOverwritesIt) {
    file_.write("detan= \n");  // 9 bytes
    buffer_.append(Repeat('a', 40) + "(" + Repeat('b', 30));
    buffer_.flush_lines();
    // The header takes 9 bytes, and the 40-character line takes 72 once padded and ended.
    ASSERT_EQ(file_.tell(), 9 + 72);
    ASSERT_EQ(buffer_.written_length(), 71);

    // Undo to 25 seeks the file back to where the line began and puts the line's first 25
    // characters back as pending text.
    EXPECT_EQ(buffer_.undo(25), 25);
    EXPECT_EQ(buffer_.text(), Repeat('a', 25));
    EXPECT_EQ(buffer_.totalWritten(), 0);
    EXPECT_EQ(buffer_.currentWritten(), 40);
    EXPECT_EQ(file_.tell(), 9);

    buffer_.append("+c");
    buffer_.write_rest();
    // The line taken back is overwritten from its start; its stale end stays.
    EXPECT_EQ(Bytes(), "detan= \r\n" + Repeat('a', 25) + "+c" + Repeat('a', 13) + Repeat(' ', 30) + "\r\n");
}

TEST_F(ScriptFileTest, UndoAcrossTwoLinesAndAFallbackLine) {
    // A 69-character line without break character, then one cut before "*".
    buffer_.append(Repeat('-', 69) + Repeat('x', 30) + "*" + Repeat('y', 50));
    buffer_.flush_lines();
    ASSERT_EQ(Bytes(), OnDisk(Repeat('-', 69), 1) + OnDisk(Repeat('x', 30), 40));

    // Both lines are pulled back, 69 + 30 characters out, leaving the first 60 "-" pending and the
    // file position at 0.
    EXPECT_EQ(buffer_.undo(60), 60);
    EXPECT_EQ(buffer_.text(), Repeat('-', 60));
    EXPECT_EQ(buffer_.totalWritten(), 0);
    EXPECT_EQ(file_.tell(), 0);

    buffer_.append(Repeat('z', 20));  // 80 pending: cut again, over the old first line
    buffer_.flush_lines();
    EXPECT_EQ(Bytes(), OnDisk(Repeat('-', 60) + Repeat('z', 9), 1) + OnDisk(Repeat('x', 30), 40));
    EXPECT_EQ(buffer_.text(), Repeat('z', 11));
    EXPECT_EQ(buffer_.written_length(), 80);
}

// Targets at or above the written length of 71 return 71 and leave the pending text, counters,
// file position and bytes unchanged.
TEST_F(ScriptFileTest, UndoAtOrAboveTheLengthChangesNothing) {
    buffer_.append(Repeat('a', 40) + "(" + Repeat('b', 30));
    buffer_.flush_lines();
    const std::string before = Bytes();
    for (long target : {71L, 72L, 500L}) {
        EXPECT_EQ(buffer_.undo(target), 71);
        EXPECT_EQ(buffer_.text(), "(" + Repeat('b', 30));
        EXPECT_EQ(buffer_.totalWritten(), 40);
        EXPECT_EQ(file_.tell(), 72);
        EXPECT_EQ(Bytes(), before);
    }
}

// The width of every line on disk that CR LF ends, in order.
std::vector<std::size_t> EndedLineWidths(const std::string& bytes) {
    std::vector<std::size_t> widths;
    std::size_t start = 0;
    for (std::size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
        widths.push_back(end - start);
        start = end + 2;
    }
    return widths;
}

// last_line is empty before any line is written, then gives the last line without its padding and
// puts the file position back at the end, so later writes still append.
TEST_F(ScriptFileTest, LastLineLeavesTheFileAtItsEnd) {
    EXPECT_EQ(sink_.last_line(), "");
    sink_.write_line("a+b");
    sink_.write_line(Repeat('c', 69));
    const long end = file_.tell();
    EXPECT_EQ(sink_.last_line(), Repeat('c', 69));
    EXPECT_EQ(file_.tell(), end);

    sink_.write_line("d*e");
    sink_.write_rest("+f");
    const std::string bytes = Bytes();
    EXPECT_EQ(bytes, OnDisk("a+b", 67) + OnDisk(Repeat('c', 69), 1) + OnDisk("d*e", 67) + "+f");
    EXPECT_EQ(EndedLineWidths(bytes), (std::vector<std::size_t>{70, 70, 70}));
}

// The sign question after a line was taken back reads the line before it
// from the file. Whatever follows (the "-" turned by taking back its last
// character, or more text after a "(-" that stays) must go where the
// expression ends, not over the CR LF of the line read.
struct ReadBackCase {
    const char* name;
    std::string firstLine;  // ends the text the question reads
    bool endsInMinus;
    std::string bytes;      // on disk at the end
};

void PrintTo(const ReadBackCase& c, std::ostream* os) { *os << c.name; }

class ScriptReadBack : public ScriptFileTest, public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(ScriptReadBack, LaterWritesGoToTheEnd) {
    const ReadBackCase& c = GetParam();
    buffer_.start_expression();
    // Cut before each "(": the first line, then "(" and 40 x, 31 pending.
    buffer_.append(c.firstLine + "(" + Repeat('x', 40) + "(" + Repeat('y', 30));
    buffer_.flush_lines();
    ASSERT_EQ(file_.tell(), 2 * ScriptLineSink::kLineBytes);
    // Undo to the end of the first line pulls back the second line and the pending text, leaving
    // only the first line out.
    const long firstEnd = static_cast<long>(c.firstLine.size());
    ASSERT_EQ(buffer_.undo(firstEnd), firstEnd);
    ASSERT_TRUE(buffer_.empty());

    // The check reads that line back: true for a trailing "-", false when the "-" follows "(".
    EXPECT_EQ(buffer_.written_line_ends_in_minus(), c.endsInMinus);
    if (c.endsInMinus) {  // as the expansion turns it
        // One character less pulls the whole first line back in as 59 pending "R", so the "-" is
        // dropped and replaced by "+".
        EXPECT_EQ(buffer_.undo(firstEnd - 1), firstEnd - 1);
        buffer_.append("+");
    }
    buffer_.append(Repeat('z', 50) + "*" + Repeat('w', 30));
    buffer_.flush_lines();
    buffer_.write_rest();
    const std::string bytes = Bytes();
    EXPECT_EQ(bytes, c.bytes);
    for (std::size_t width : EndedLineWidths(bytes)) EXPECT_EQ(width, ScriptLineSink::kLineWidth);
}

// In MinusTurned the new text is cut before the "+" at 59 and then before the "*" at 51, so it is
// written again from the first line's start. In MinusAfterBracketStays the first line stays on
// disk and the new line follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptReadBack,
    ::testing::Values(
        ReadBackCase{"MinusTurned", Repeat('R', 59) + "-", true,
                     OnDisk(Repeat('R', 59), 11) + OnDisk("+" + Repeat('z', 50), 19) + "*" + Repeat('w', 30)},
        ReadBackCase{"MinusAfterBracketStays", Repeat('R', 58) + "(-", false,
                     OnDisk(Repeat('R', 58) + "(-", 10) + OnDisk(Repeat('z', 50), 20) + "*" + Repeat('w', 30)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptFileTest, ProgressCountWithThe102ndLineThenEvery101st) {
    const std::string piece = Repeat('a', 40) + "(" + Repeat('b', 30);  // one line of 40 each
    auto writeLines = [&](int n) {
        ::testing::internal::CaptureStdout();
        for (int i = 0; i < n; ++i) {
            // clear drops what was left pending by the last pass, so the next piece is cut on its
            // own.
            buffer_.clear();
            buffer_.append(piece);
            buffer_.flush_lines();
        }
        return ::testing::internal::GetCapturedStdout();
    };
    EXPECT_EQ(writeLines(101), "");
    EXPECT_EQ(writeLines(1), "\n 4080 ");
    EXPECT_EQ(writeLines(100), "");
    EXPECT_EQ(writeLines(1), "\n 8120 ");
}

// Even after 300 appends of 41 characters, a memory sink prints no count.
TEST(Progress, MemorySinkPrintsNothing) {
    ExpressionBuffer buffer;
    MemoryLineSink sink;
    buffer.attach_sink(&sink);
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 300; ++i) {
        buffer.append(Repeat('a', 40) + "(");
        buffer.flush_lines();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// ---- the engine's buffer ----------------------------------------------------

TEST(EngineBuffer, FreeOperationsWorkOnTheEngineBuffer) {
    MemoryLineSink sink;
    SinkAttachment attached(Engine().buffer, sink);
    Engine().buffer.start_expression();
    const long start = WrittenLength();

    std::string term = "R1";
    AppendTerm(term, 1, 0);
    AppendExpressionText("*");
    const long mark = WrittenLength();
    AppendExpressionText("(");
    std::string compound = Repeat('g', 66);
    AppendTerm(compound, 2, 1);  // 73 pending: a line goes out before the last "("
    // "R1", "*", "(" and the "-(" of the negated compound make 73 characters; the rightmost "("
    // before 70 is at 5, so "R1*(-" goes out.
    EXPECT_EQ(sink.lines(), std::vector<std::string>{"R1*(-"});
    EXPECT_EQ(Engine().buffer.text(), "(" + Repeat('g', 66) + ")");
    EXPECT_EQ(WrittenLength(), start + 73);

    // Undo to the mark after "*" pulls the line back and drops the "(" and the term with it.
    EXPECT_EQ(UndoExpression(mark), mark);
    EXPECT_EQ(Engine().buffer.text(), "R1*");
    EXPECT_TRUE(sink.lines().empty());
    // Leaves the shared engine buffer empty for the tests that follow.
    FlushExpressionLine();
    Engine().buffer.clear();
}

// Once its scope ends, the SinkAttachment puts back whatever sink was attached before it.
TEST(EngineBuffer, AttachmentEndsWithItsScope) {
    MemoryLineSink sink;
    LineSink* before = Engine().buffer.sink();
    {
        SinkAttachment attached(Engine().buffer, sink);
        EXPECT_EQ(Engine().buffer.sink(), &sink);
    }
    EXPECT_EQ(Engine().buffer.sink(), before);
}

}  // namespace
}  // namespace vorlan
