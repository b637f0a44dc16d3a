/*
 * Checks the evaluator of code lines against fakes of the character and context interfaces that
 * only store values and record every callback the evaluator makes. World builds the running
 * character, its target, the player and the context. Slot turns a test's name such as "C3" or
 * "my.hp" into the storage behind it. Table cases pass through ExpectEvaluation, which presets
 * slots, evaluates one line and compares the value, the failure flag and the slots afterwards. The
 * other tests call RunCode and inspect what the fakes recorded: gauges, death checks, scroll axes,
 * sight changes, error boxes and the report log.
 */
#include "objects/code/cCodeEvaluator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "objects/code/CodeStatus.h"
#include "platform/win/Random.h"

namespace {

// Records the evaluator's calls on a character so tests can count them; status numbers index the
// array through at(), so a number outside the status count throws instead of reading past it.
class FakeChara : public ICodeChara {
public:
    std::array<std::int32_t, CODE_CHARA_STATUS_COUNT> status{};
    bool bPlayer = false;
    std::vector<int> hpGauges;
    std::vector<int> spGauges;
    // Counts sight notifications; AssignmentsReachTheStage expects one only for the
    // player-operated character, while the computer-operated one gets just the value.
    int nSightChanges = 0;

    std::int32_t GetCodeStatus(int n) const override { return status.at(static_cast<std::size_t>(n)); }
    void SetCodeStatus(int n, std::int32_t v) override { status.at(static_cast<std::size_t>(n)) = v; }
    bool IsPlayerOperated() const override { return bPlayer; }
    void StartHpGauge(int delta) override { hpGauges.push_back(delta); }
    void StartSpGauge(int delta) override { spGauges.push_back(delta); }
    void OnSightChanged() override { ++nSightChanges; }
};

// The common vector holds 256 entries and the stage vector 255, the sizes the bad-index log lines
// report as "( 256 , 4 )" and "( 255 , 4 )".
class FakeContext : public ICodeContext {
public:
    cVector<std::int32_t> common = cVector<std::int32_t>(256, 0);
    cVector<std::int32_t> stage = cVector<std::int32_t>(255, 0);
    std::array<std::int32_t, CODE_SYS_STATUS_COUNT> sys{};
    FakeChara* lpTarget = nullptr;
    FakeChara* lpPlayer = nullptr;
    int nDeathChecks = 0;
    std::vector<int> scrollAxes;
    std::vector<std::string> boxes;
    cCodeErrorReports reports;

    // Every kind other than CODEVAR_COMMON reaches the stage vector.
    cVector<std::int32_t>& Variables(int kind) override { return kind == CODEVAR_COMMON ? common : stage; }
    // Ignores which character asks and returns lpTarget; setting it to nullptr makes "tg."
    // unresolvable, which TargetlessLineEndsSilently relies on.
    ICodeChara* Target(ICodeChara&) override { return lpTarget; }
    ICodeChara* Player() override { return lpPlayer; }
    std::int32_t GetSystemStatus(int n) const override { return sys.at(static_cast<std::size_t>(n)); }
    void SetSystemStatus(int n, std::int32_t v) override { sys.at(static_cast<std::size_t>(n)) = v; }
    void OnAutoScrollChanged(int axis) override { scrollAxes.push_back(axis); }
    void RequestDeathCheck() override { ++nDeathChecks; }
    void ShowCodeError(const std::string& text) override { boxes.push_back(text); }
    // The reports outlive single RunCode calls, so an error text already shown is only logged on
    // later runs until Reset is called.
    cCodeErrorReports& CodeErrorReports() override { return reports; }
};

// The running character, its target and the player, with a few statuses set so that clamping
// to the current maximum shows.
struct World {
    FakeChara me;
    FakeChara target;
    FakeChara player;
    FakeContext ctx;

    World()
    {
        // All three characters get HP 50 of 120 and SP 20 of 40, so "my.hp = 99999" clamps to 120
        // and "sp = 1000" to 40.
        for (FakeChara* c : {&me, &target, &player}) {
            c->status[CODE_HP] = 50;
            c->status[CODE_MHP] = 120;
            c->status[CODE_SP] = 20;
            c->status[CODE_MSP] = 40;
        }
        player.bPlayer = true;
        ctx.lpTarget = &target;
        ctx.lpPlayer = &player;
        // The five listed values fill the first five system statuses in order; the remaining
        // entries of the array are zeroed by the braced assignment.
        ctx.sys = {300, 0, 0, 1000, 3};
    }

    // The storage a test names: "C<n>", "S<n>", "my.<status>", "tg.<status>", "pl.<status>",
    // or a system status name.
    std::int32_t& Slot(const std::string& name)
    {
        // A leading C or S picks the vector and the rest is its index; at() throws for an index
        // beyond the vector, so a table cannot silently name a slot that does not exist.
        if (name[0] == 'C' || name[0] == 'S') {
            return ctx.Variables(name[0] == 'C' ? CODEVAR_COMMON : CODEVAR_STAGE).at(std::stoul(name.substr(1)));
        }
        const std::size_t dot = name.find('.');
        if (dot == std::string::npos) {
            // A name without a dot is looked up among the system status names; an unknown one
            // throws, which fails the test instead of checking the wrong slot.
            for (int i = 0; i < CODE_SYS_STATUS_COUNT; ++i) {
                if (name == CodeSysStatusInfo(i)->szName) {
                    return ctx.sys[static_cast<std::size_t>(i)];
                }
            }
            throw std::invalid_argument(name);
        }
        const std::string who = name.substr(0, dot);
        // Any prefix other than "my" or "tg" selects the player.
        FakeChara& c = who == "my" ? me : who == "tg" ? target : player;
        for (int i = 0; i < CODE_CHARA_STATUS_COUNT; ++i) {
            if (name.substr(dot + 1) == CodeCharaStatusInfo(i)->szName) {
                return c.status[static_cast<std::size_t>(i)];
            }
        }
        throw std::invalid_argument(name);
    }
};

using Values = std::map<std::string, std::int32_t>;

// expected is only compared when error is false; after lists just the slots that change, and the
// others named in before must keep their values.
struct Case {
    const char* text;
    Values before;
    std::int32_t expected;
    Values after;
    bool error;
};

// Lets gtest print a parameter as its quoted code text instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class CodeTableTest : public ::testing::TestWithParam<Case> {};

// Evaluates c.text in world with c.before set; checks the failure flag, the value when the line
// did not fail, and that everything named before or after holds the after value, or else its
// value before.
void ExpectEvaluation(World& world, const Case& c)
{
    // Slots are preset before the evaluator is built, so it sees them from the start.
    for (const auto& [name, value] : c.before) {
        world.Slot(name) = value;
    }
    cCodeEvaluator evaluator(world.ctx, world.me);
    const std::int32_t value = evaluator.Evaluate(c.text);
    EXPECT_EQ(evaluator.Failed(), c.error);
    if (!c.error) {
        EXPECT_EQ(value, c.expected);
    }
    // Merging before and after means a slot named only in before must be unchanged; for "C1 = 1 /
    // 0", C1 must still read 4.
    Values expect = c.before;
    for (const auto& [name, v] : c.after) {
        expect[name] = v;
    }
    for (const auto& [name, v] : expect) {
        EXPECT_EQ(world.Slot(name), v) << name;
    }
}

TEST_P(CodeTableTest, ValueVariablesAndError)
{
    World world;
    ExpectEvaluation(world, GetParam());
}

constexpr std::int32_t kMin32 = INT32_MIN;
constexpr std::int32_t kMax32 = INT32_MAX;

// Tokens need blanks between them; * / % bind tighter than + and -, and equal levels go left to
// right: "10 - 4 - 3" is 3 and "2 + 3 * 4 - 10 / 5" is 2 + 12 - 2 = 12. Division truncates toward
// zero: -7 / 2 is -3, -7 % 2 is -1 and 7 % -2 is 1.
INSTANTIATE_TEST_SUITE_P(Operators, CodeTableTest,
                         ::testing::Values(Case{"", {}, 0, {}, false}, Case{"42", {}, 42, {}, false},
                                           Case{"1 2 3", {}, 3, {}, false},  // no operator: the last token's value
                                           Case{"-5", {}, -5, {}, false}, Case{"abc", {}, 0, {}, false},
                                           Case{"2+3", {}, 2, {}, false},  // one word: operators need blanks
                                           Case{"10 - 4 - 3", {}, 3, {}, false}, Case{"7 / 2", {}, 3, {}, false},
                                           Case{"-7 / 2", {}, -3, {}, false}, Case{"-7 % 2", {}, -1, {}, false},
                                           Case{"7 % -2", {}, 1, {}, false}, Case{"2 * 3 % 4", {}, 2, {}, false},
                                           Case{"2 + 3 * 4 - 10 / 5", {}, 12, {}, false},
                                           Case{"C3 = 2 + 3 * 4", {}, 14, {{"C3", 14}}, false},
                                           Case{"C3 = (2 + 3) * 4", {}, 20, {{"C3", 20}}, false},
                                           Case{"5 - (0 - 3)", {}, 8, {}, false},
                                           Case{"((1 + 2) * (3 + (4)))", {}, 21, {}, false},
                                           Case{"S7 = C1 * 2", {{"C1", 21}}, 42, {{"S7", 42}}, false},
                                           Case{"S254 = 1", {}, 1, {{"S254", 1}}, false},
                                           Case{"C0 = C255 + 1", {{"C255", 9}}, 10, {{"C0", 10}}, false}));

// 65536 * 65537 is 2^32 + 65536, which wraps to 65536; INT32_MIN / -1 gives INT32_MIN and % gives
// 0. The last two cases show that stores into a common variable are clamped to ±999999.
INSTANTIATE_TEST_SUITE_P(Overflow, CodeTableTest,
                         ::testing::Values(Case{"2147483647 + 1", {}, kMin32, {}, false},  // + - * wrap in 32 bits
                                           Case{"0 - 2147483647 - 2", {}, kMax32, {}, false},
                                           Case{"65536 * 65536", {}, 0, {}, false},
                                           Case{"65536 * 65537", {}, 65536, {}, false},
                                           Case{"-2147483648 / -1", {}, kMin32, {}, false},
                                           Case{"-2147483648 % -1", {}, 0, {}, false},
                                           Case{"99999999999", {}, kMax32, {}, false},  // numbers saturate
                                           Case{"-99999999999", {}, kMin32, {}, false},
                                           Case{"C1 = 2147483647 + 1", {}, -999999, {{"C1", -999999}}, false},
                                           Case{"C1 = 2000000", {}, 999999, {{"C1", 999999}}, false}));

// Lowering a maximum pulls the current value into 1..maximum: mhp 50 lifts hp 0 to 1, mhp 30 cuts
// hp 50 to 30, and msp 0 becomes 1 with sp 1. A life of 999999 reads as 0 and ignores stores.
INSTANTIATE_TEST_SUITE_P(
    Statuses, CodeTableTest,
    ::testing::Values(
        Case{"my.v1 = my.v1 + 1", {{"my.v1", 5}}, 6, {{"my.v1", 6}}, false},
        Case{"v1 = v1 + 1", {{"my.v1", 5}}, 6, {{"my.v1", 6}}, false},
        Case{"tg.v8 = v8", {{"my.v8", 3}, {"tg.v8", 1}}, 3, {{"tg.v8", 3}}, false},  // back to "my"
        Case{"pl.power = tg.def * 2", {{"tg.def", 7}}, 14, {{"pl.power", 14}}, false},
        Case{"my.hp = 99999", {}, 120, {{"my.hp", 120}}, false},  // up to the current maximum
        Case{"my.hp = -5", {}, 0, {{"my.hp", 0}}, false}, Case{"sp = 1000", {}, 40, {{"my.sp", 40}}, false},
        Case{"my.mhp = 50", {{"my.hp", 0}, {"my.mhp", 100}}, 50, {{"my.mhp", 50}, {"my.hp", 1}}, false},
        Case{"my.mhp = 30", {}, 30, {{"my.mhp", 30}, {"my.hp", 30}}, false},
        Case{"my.msp = 0", {}, 1, {{"my.msp", 1}, {"my.sp", 1}}, false},
        Case{"cid = 100", {}, 99, {{"my.cid", 99}}, false}, Case{"z = 9", {}, 7, {{"my.z", 7}}, false},
        Case{"mark = 500", {}, 119, {{"my.mark", 119}}, false}, Case{"sight = 50", {}, 40, {{"my.sight", 40}}, false},
        Case{"imp = -30", {}, -20, {{"my.imp", -20}}, false}, Case{"def = -1", {}, 0, {{"my.def", 0}}, false},
        Case{"impd = 21", {}, 20, {{"my.impd", 20}}, false}, Case{"stop = 201", {}, 200, {{"my.stop", 200}}, false},
        Case{"getsc = -1000000", {}, -999999, {{"my.getsc", -999999}}, false},
        Case{"sys.hp + 4", {{"my.hp", 9}}, 4, {}, false},  // no owner: reads 0
        Case{"time = 5000", {}, 999, {{"time", 999}}, false}, Case{"scrlx = -999", {}, -480, {{"scrlx", -480}}, false},
        Case{"score = score + 100", {{"score", 50}}, 150, {{"score", 150}}, false},
        Case{"tg.life = 150", {}, 99, {{"life", 99}}, false},            // the object is ignored
        Case{"life", {{"life", 999999}}, 0, {}, false},                  // unlimited reads 0 ...
        Case{"life = 5", {{"life", 999999}}, 999999, {}, false},         // ... and stays unlimited
        Case{"C1 = 1 + foo.v1", {{"my.v1", 4}}, 5, {{"C1", 5}}, false},  // unknown object after a token
        Case{"foo(3) + 1", {}, 1, {}, false}));                          // unknown call reads 0

// In "C1 = C2 = 5" the first "=" stores C2's 7 into C1; the second then has no storage to write to
// and fails, leaving C2 at 7.
INSTANTIATE_TEST_SUITE_P(
    Errors, CodeTableTest,
    ::testing::Values(Case{"C1 = 1 / 0", {{"C1", 4}}, 0, {}, true}, Case{"5 % 0", {}, 0, {}, true},
                      Case{"(1 + 2", {}, 0, {}, true}, Case{"foo.v1 = 3", {{"my.v1", 2}}, 0, {}, true},
                      Case{"my.foo.v1 = 3", {{"my.v1", 2}}, 0, {}, true}, Case{"rand(1)", {}, 0, {}, true},
                      Case{"rand(1,2,3)", {}, 0, {}, true},
                      Case{"C1 = C2 = 5", {{"C1", 1}, {"C2", 7}}, 0, {{"C1", 7}}, true},  // the first "=" stays made
                      Case{"my.hp = 30 = 5", {}, 0, {{"my.hp", 30}}, true}, Case{"5 = 3", {}, 0, {}, true},
                      Case{"sys.hp = 1", {{"my.hp", 9}}, 0, {}, true}));

// Variable numbers outside their vectors and operators without a neighbour are bad indexes of
// the checked access: "err V[index] ( size , element size )" in the report log, the program asked
// to close, and element 0 standing in -- variable 0, or the expression's first token. The line
// itself goes on.
TEST(CodeEvaluatorTest, BadIndexesTakeTheCheckedAccess)
{
    // Like Case, plus the first line the report log must hold.
    struct BADCASE {
        const char* text;
        Values before;
        std::int32_t expected;
        Values after;
        bool error;
        std::string log;
    };
    // The size of one CODETOKEN is the element size logged when the token vector is indexed badly;
    // the variables report 4.
    const std::string token = std::to_string(sizeof(CODETOKEN));
    const BADCASE cases[] = {
        {"C256 = 1", {}, 1, {{"C0", 1}}, false, "err V[256] ( 256 , 4 )"},
        {"S255 = 7", {}, 7, {{"S0", 7}}, false, "err V[255] ( 255 , 4 )"},
        {"S-1 + 2", {{"S0", 40}}, 42, {}, false, "err V[-1] ( 255 , 4 )"},
        {"C99999999999", {{"C0", 6}}, 6, {}, false, "err V[2147483647] ( 256 , 4 )"},
        // C1 (3) stands in for the missing right operand.
        {"C1 = 5 +", {{"C1", 3}}, 8, {{"C1", 8}}, false, "err V[4] ( 4 , " + token + " )"},
        // The operator itself (value 0) stands in for the missing left operand ...
        {"+ 5", {}, 5, {}, false, "err V[-1] ( 2 , " + token + " )"},
        // ... and has no storage to assign to.
        {"= 5", {}, 0, {}, true, "err V[-1] ( 2 , " + token + " )"},
    };
    for (const BADCASE& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets a fresh folder, log and main window, so its log line comes first and
        // exactly one WM_CLOSE is posted for it.
        coretest::TempFolder folder;
        ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
        coretest::MainWindow window;
        // The previous case leaves the flag set, so it is cleared before each evaluation.
        FailureClose.bRequested = false;
        World world;
        ExpectEvaluation(world, Case{c.text, c.before, c.expected, c.after, c.error});
        const std::vector<std::string> lines = coretest::CrLfLines(folder.Read("Report_Game.txt"));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.log);
        EXPECT_EQ(window.TakePosted(WM_CLOSE), 1);
        EXPECT_TRUE(FailureClose.bRequested.load());
        // A bad index is logged and closes the program but shows no error box.
        EXPECT_TRUE(world.ctx.boxes.empty());
    }
    // Leaves the flag cleared for tests that run afterwards.
    FailureClose.bRequested = false;
}

TEST(CodeEvaluatorTest, NestingIsBounded)
{
    World world;
    // For example, depth 2 gives "C1 = ((7))".
    auto nested = [](int depth) { return "C1 = " + std::string(depth, '(') + "7" + std::string(depth, ')'); };
    // RunCode returns 1 for a line that succeeds; 40 levels of parentheses still evaluate, while
    // 100000 levels fail with 0 and, as the next check shows, without a box.
    EXPECT_EQ(RunCode(nested(40), world.me, world.ctx), 1);
    EXPECT_EQ(world.ctx.common[1], 7);
    EXPECT_EQ(RunCode(nested(100000), world.me, world.ctx), 0);
    EXPECT_TRUE(world.ctx.boxes.empty());
}

TEST(CodeEvaluatorTest, TargetlessLineEndsSilently)
{
    World world;
    world.ctx.lpTarget = nullptr;
    world.me.status[CODE_V1] = 2;
    // Without a target the whole line fails before anything is reduced, so the earlier "v1 = 9"
    // never takes effect.
    EXPECT_EQ(RunCode("v1 = 9 tg.hp = 0", world.me, world.ctx), 0);
    EXPECT_EQ(world.me.status[CODE_V1], 2);  // tokenising fails before any reduction
    EXPECT_TRUE(world.ctx.boxes.empty());
}

TEST(CodeEvaluatorTest, ErrorsShowTheirTextsOncePerStage)
{
    World world;
    struct Shown {
        const char* text;
        std::string box;
    };
    // The expected box texts go through Sjis, the form the fake context receives; the last one
    // shows an unknown object quoted with its dot.
    const Shown shown[] = {
        {"1 / 0", Sjis("0除算が行われました！(1 / 0)")},
        {"C1 = (4 % 0)", Sjis("0除算が行われました！(4 % 0)")},
        {"(1 + 2", Sjis("\")\"が見つかりません！")},
        {"rand(1)", Sjis("関数 rand の引数が不正です！")},
        {"abc.v1", Sjis("オブジェクト \"abc.\" が認識できません！")},
    };
    for (const Shown& s : shown) {
        // Each text is run twice with the boxes cleared first, so exactly one box proves the
        // second run only logged.
        world.ctx.boxes.clear();
        EXPECT_EQ(RunCode(s.text, world.me, world.ctx), 0) << s.text;
        EXPECT_EQ(RunCode(s.text, world.me, world.ctx), 0) << s.text;
        ASSERT_EQ(world.ctx.boxes.size(), 1u) << s.text;  // the second run only logs
        EXPECT_EQ(world.ctx.boxes[0], s.box);
    }
    // Silent errors show nothing; a new stage shows each text again.
    world.ctx.boxes.clear();
    EXPECT_EQ(RunCode("sys.hp = 1", world.me, world.ctx), 0);
    EXPECT_TRUE(world.ctx.boxes.empty());
    // Resetting the reports stands for a new stage, after which the same error shows its box
    // again.
    world.ctx.reports.Reset();
    EXPECT_EQ(RunCode("1 / 0", world.me, world.ctx), 0);
    EXPECT_EQ(world.ctx.boxes.size(), 1u);
}

TEST(CodeEvaluatorTest, AssignmentsReachTheStage)
{
    World world;
    // Only another character whose HP reaches 0 requests a death check; the running character
    // reaching 0 and a target set to 5 do not.
    EXPECT_EQ(RunCode("tg.hp = 0", world.me, world.ctx), 1);
    EXPECT_EQ(world.ctx.nDeathChecks, 1);
    EXPECT_EQ(RunCode("my.hp = 0", world.me, world.ctx), 1);
    EXPECT_EQ(RunCode("tg.hp = 5", world.me, world.ctx), 1);
    EXPECT_EQ(world.ctx.nDeathChecks, 1);  // only another character losing its last HP

    // Scroll notifications come in assignment order: scrly reports axis 1 and scrlx axis 0.
    EXPECT_EQ(RunCode("scrly = 3 scrlx = 4", world.me, world.ctx), 1);
    EXPECT_EQ(world.ctx.scrollAxes, (std::vector<int>{1, 0}));

    EXPECT_EQ(RunCode("my.sight = 4 pl.sight = 6", world.me, world.ctx), 1);
    EXPECT_EQ(world.me.nSightChanges, 0);  // computer-operated: only the value
    EXPECT_EQ(world.player.nSightChanges, 1);
    EXPECT_EQ(world.player.status[CODE_SIGHT], 6);
}

TEST(CodeEvaluatorTest, GaugesShowTheChangeOfASuccessfulLine)
{
    World world;
    // Gauges receive the change: HP 50 to 40 gives -10, SP 20 to 40 gives +20.
    EXPECT_EQ(RunCode("my.hp = my.hp - 10 my.sp = 40", world.me, world.ctx), 1);
    EXPECT_EQ(world.me.hpGauges, (std::vector<int>{-10}));
    EXPECT_EQ(world.me.spGauges, (std::vector<int>{20}));
    EXPECT_EQ(RunCode("my.hp = 40", world.me, world.ctx), 1);  // unchanged: no gauge
    EXPECT_EQ(world.me.hpGauges.size(), 1u);
    // The first "=" still stores 1 into HP, but a failed line starts no gauge.
    EXPECT_EQ(RunCode("my.hp = 1 = 2", world.me, world.ctx), 0);  // failed: no gauge
    EXPECT_EQ(world.me.status[CODE_HP], 1);
    EXPECT_EQ(world.me.hpGauges.size(), 1u);
}

// The game's generator as the C runtime defines it.
struct Lcg {
    std::uint32_t state;
    // Multiplies and adds modulo 2^32, then returns bits 16 to 30, a value from 0 to 32767.
    int Next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

TEST(CodeEvaluatorTest, RandDrawsBetweenItsArgumentsInEitherOrder)
{
    World world;
    const std::uint32_t seeds[] = {1, 77, 123456};
    for (std::uint32_t seed : seeds) {
        Lcg lcg{seed};
        // SRand and the local generator share the seed, so each lcg.Next() predicts the game's
        // next draw.
        SRand(seed);
        cCodeEvaluator evaluator(world.ctx, world.me);
        // rand(a, b) yields low + r % (high - low + 1); here 1 + r % 6, doubled.
        EXPECT_EQ(evaluator.Evaluate("C3 = rand(1,6) * 2"), (1 + lcg.Next() % 6) * 2);
        EXPECT_EQ(world.ctx.common[3], evaluator.Evaluate("C3"));
        EXPECT_EQ(evaluator.Evaluate("rand(6, 1)"), 1 + lcg.Next() % 6);
        // The inner rand(2, 2) draws first, giving 2 + r % 1 = 2, and the outer call then draws
        // from 2 to 10.
        EXPECT_EQ(evaluator.Evaluate("rand( 10 , rand(2 , 2) )"), [&] {
            const int inner = 2 + lcg.Next() % 1;
            return inner + lcg.Next() % (10 - inner + 1);
        }());
        // The widest span does not overflow.
        EXPECT_EQ(evaluator.Evaluate("rand(2147483647, -2147483648)"), kMin32 + lcg.Next());
        EXPECT_FALSE(evaluator.Failed());
    }
}

}  // namespace
