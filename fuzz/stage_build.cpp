// fuzz-links: qb_testsupport
// Fuzz target: a valid stage built from the bytes (every record, count and end code as the stage
// file lays them out, so the loader takes nearly every input) with random content -- the hero and
// characters whose flows use every trigger, condition and command kind, items with item commands,
// blocks, the stage palettes that summons draw from, extreme values (0, -1, +-999999, +-(2^31-1),
// 65536 ...) on every field, a random header and a random pad script -- set up and played for a
// few hundred frames headless without a sanitizer report. A variable index outside the lists
// reaches the checked access, which asks for the close as it should.
//
// The bytes are read from the front, one choice after another; once they run out every choice is
// 0. The first byte is the kind of the hero's first command (in a flow that starts at once; a byte
// of 37 to 73 makes that flow a stage-start flow, whose immediate command runs while the stage is
// set up), the second the kind of the first command of an item where the hero stands, so a seed
// of two bytes reaches any command kind and any item command kind, at the start of play and while
// the stage is set up.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "StagePlay.h"
#include "definitions/CommandInfo.h"
#include "input/cInput.h"

namespace {

using namespace testsupport;

constexpr int kPlayFrames = 300;
// Bounds on the stage's size, so that one input plays in a fraction of a second.
constexpr int kMaxCharas = 10;         // placed characters besides the hero
constexpr int kMaxPaletteEntries = 4;  // per palette list
constexpr int kMaxFlows = 4;           // per character or nested command
constexpr int kMaxCommands = 6;        // per flow or item
constexpr int kMaxConditions = 3;      // per flow or object
constexpr int kMaxBlocks = 24;         // placed blocks besides the floor
constexpr int kMaxItems = 8;
constexpr int kMaxVolley = 256;                  // shots or summons of one command
constexpr int kMaxGroup = 8;                     // members of a character group besides the first
constexpr int kMaxDepth = 2;                     // flows inside commands inside flows
constexpr int kMaxScriptFrames = 32;             // the pad script repeats a pattern this long at most
constexpr int kDecideEvery = 8;                  // frames between two forced presses of the decide button
constexpr int kScriptFrames = 40 * kPlayFrames;  // the waits inside a frame poll the script too
constexpr int kMaxPolls = 4 * kPlayFrames;       // frames and waits inside them, at most
constexpr int kGameWait = 18;                    // the action kind "ゲームウエイト"
constexpr int kStageStartTrigger = 18;           // runs the immediate commands while the stage is set up

constexpr std::int64_t kExtremes[] = {
    0,
    -1,
    1,
    2,
    999999,
    -999999,
    std::numeric_limits<std::int32_t>::max(),
    -std::numeric_limits<std::int32_t>::max(),
    std::numeric_limits<std::int32_t>::min(),
    65536,
    65535,
    -65536,
    32767,
    -32768,
    32768,
    255,
    256,
    127,
    -128,
    1000000,
    100000,
};
constexpr double kExtremeDoubles[] = {
    0.0,
    -1.0,
    1.0,
    0.5,
    -0.5,
    1e-9,
    999999.0,
    -999999.0,
    2147483648.0,
    -2147483649.0,
    1e30,
    -1e30,
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
};

// The fuzzer's bytes, read from the front; 0 once they run out.
class Choices {
public:
    Choices(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    bool Exhausted() const { return m_pos >= m_size; }
    // 0..n-1.
    int Below(int n) { return Byte() % n; }
    // 0..nMax, the count of a list.
    int Count(int nMax) { return Below(nMax + 1); }
    // A value of the field's type: its raw bytes, an extreme value (cut to the type), or a small one
    // (-2..13, which covers the kinds and switches).
    template <class T>
    T Value()
    {
        switch (Byte() % 4) {
        case 0: {
            T v{};
            std::uint8_t raw[sizeof(T)] = {};
            for (std::uint8_t& b : raw) {
                b = Byte();
            }
            std::memcpy(&v, raw, sizeof(T));
            return v;
        }
        case 1: return static_cast<T>(kExtremes[Below(std::size(kExtremes))]);
        default: return static_cast<T>(Below(16) - 2);
        }
    }
    double Double() { return kExtremeDoubles[Below(std::size(kExtremeDoubles))]; }
    // Sets every field to a Value of its type; once the bytes have run out the fields keep their
    // defaults.
    template <class... T>
    void Fill(T&... fields)
    {
        (Set(fields), ...);
    }
    // Text: one of the given snippets, or raw bytes.
    std::string Text(const std::vector<std::string>& snippets)
    {
        const int pick = Below(static_cast<int>(snippets.size()) + 1);
        if (pick < static_cast<int>(snippets.size())) {
            return snippets[pick];
        }
        std::string text;
        for (int n = Count(24); n > 0; --n) {
            const char c = static_cast<char>(Byte());
            if (c != '\0') {
                text += c;
            }
        }
        return text;
    }

private:
    template <class T>
    void Set(T& field)
    {
        if (Exhausted()) {
            return;
        }
        if constexpr (std::is_same_v<T, double>) {
            field = Double();
        } else if constexpr (std::is_integral_v<T>) {
            field = Value<T>();
        } else {
            for (auto& element : field) {
                Set(element);
            }
        }
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Texts of messages and code commands: escapes, variables, loops and divisions among them.
const std::vector<std::string> kTexts = {
    "#V0 #V1000 #S2 #C9 #W99 #N",      "V[0] = V[1] / V[2]; V[3] = V[0] * 999999", "while ( 1 ) { V[0] = V[0] + 1 }",
    "S[2147483647] = -2147483648 - 1", "\x83\x65\x83\x58\x83\x67\n#V-1",
};

class StageBuilder {
public:
    explicit StageBuilder(Choices& in) : m_in(in) {}

    StageSpec Build();

private:
    ConditionSpec Condition();
    std::vector<ConditionSpec> Conditions();
    KeyConditionSpec KeyCondition();
    MoveSpec Move();
    ShotSpec Shot();
    // nKind -1: a kind from the bytes.
    CommandSpec Command(bool bItem, int nDepth, int nKind = -1);
    std::vector<CommandSpec> Commands(bool bItem, int nDepth);
    FlowSpec Flow(int nDepth);
    std::vector<FlowSpec> Flows(int nDepth);
    void Chara(CharaDefSpec& chara);
    BlockDefSpec Block();
    ItemDefSpec Item();
    void Header(StageSpec& stage);
    void Place(std::uint16_t& x, std::uint16_t& y);

    Choices& m_in;
    int m_nWidth = 20;
    int m_nHeight = 15;
};

ConditionSpec StageBuilder::Condition()
{
    ConditionSpec c;
    c.kind = static_cast<std::int8_t>(m_in.Below(9));
    m_in.Fill(c.value, c.randMin, c.randMax, c.subject, c.item, c.leftSource, c.leftVarKind, c.index, c.rightSource,
              c.rightSubject, c.rightItem, c.rightVarKind, c.rightIndex, c.compare, c.percent, c.distDir);
    return c;
}

std::vector<ConditionSpec> StageBuilder::Conditions()
{
    std::vector<ConditionSpec> list(m_in.Count(kMaxConditions));
    for (ConditionSpec& c : list) {
        c = Condition();
    }
    return list;
}

KeyConditionSpec StageBuilder::KeyCondition()
{
    KeyConditionSpec k;
    m_in.Fill(k.facingRelative, k.minFrames, k.maxFrames, k.anyLength, k.keyMode);
    for (std::uint8_t& key : k.keys) {
        key = m_in.Below(3) == 0 ? m_in.Byte() : 0;
    }
    return k;
}

MoveSpec StageBuilder::Move()
{
    MoveSpec m;
    m_in.Fill(m.moveMode, m.direction, m.angle, m.angleStep, m.mirrorAngle, m.useX, m.useY, m.targetX, m.targetY,
              m.targetDotX, m.targetDotY, m.coordKind, m.arriveEnds, m.freezeX, m.freezeY, m.mirrorX, m.mirrorY,
              m.followFacing, m.stopOnArrival, m.keepFacing, m.timeMode, m.speed, m.speedStep, m.distance,
              m.distanceStep, m.distUnit, m.radius, m.radiusStep, m.inertia, m.maxSpeed, m.brake, m.keepAnime);
    return m;
}

ShotSpec StageBuilder::Shot()
{
    ShotSpec s;
    m_in.Fill(s.count, s.shotKind, s.kindParam, s.origin, s.direction, s.aim, s.angle, s.angleStep, s.mirrorAngle,
              s.angleRandom, s.optA, s.repeat, s.offsetX, s.offsetXStep, s.offsetY, s.offsetYStep, s.mirrorOffsetX,
              s.mirrorOffsetY, s.graphic, s.optB, s.invisible, s.ownerFaction, s.faction, s.optC, s.size, s.optD,
              s.aimKind, s.aimParam, s.scrollSync, s.speed, s.speedStep, s.accel, s.accelValue, s.accelStep, s.range,
              s.limitRange, s.rangeStep, s.stopAtRange, s.limitTime, s.lifeTime, s.lifeTimeStep, s.blockMode, s.pierce,
              s.pierce2, s.clash, s.clashPower, s.power, s.optE, s.impact, s.hitEffect, s.itemKind, s.itemIndex,
              s.blockSummon, s.optF, s.optG, s.summonPalette, s.summonIndex, s.summonFaction, s.optH, s.summonReverse);
    // A volley of count x repeat shots or summons, each built in full: a few hundred at most, so
    // that one input plays in a fraction of a second (the stored bytes count up to 255 each).
    if ((s.count & 0xff) * (s.repeat & 0xff) > kMaxVolley) {
        s.repeat = static_cast<std::int8_t>(m_in.Below(4));
        s.count = static_cast<std::int8_t>(s.count & 0x3f);
    }
    return s;
}

CommandSpec StageBuilder::Command(bool bItem, int nDepth, int nKind)
{
    const cVector<CMDINFO>& table = bItem ? ItemCommandInfo() : CommandInfo();
    CommandSpec c;
    c.itemCommand = bItem ? 1 : 0;
    c.kind = static_cast<std::int8_t>(nKind >= 0 ? nKind : m_in.Below(static_cast<int>(table.size())));
    m_in.Fill(c.time, c.timeStep, c.withNext, c.sound, c.soundOnScreen, c.anime);
    c.params.resize(table[c.kind].nParam);
    for (std::int32_t& p : c.params) {
        p = m_in.Value<std::int32_t>();
    }
    if (c.kind == (bItem ? kGameWait - kItemKindOffset : kGameWait)) {
        // The game stands still for that many tenths of a second, as asked: a short time, so
        // that one input plays in a fraction of a second.
        c.params[0] = m_in.Below(4) - 1;
    }
    // The records and lists every kind may carry; the load keeps and repairs what the kind uses.
    const int carried = m_in.Byte();
    if (carried & 1) {
        c.move = Move();
    }
    if (carried & 2) {
        c.shot = Shot();
    }
    if (carried & 4) {
        c.text = m_in.Text(kTexts);
    }
    if ((carried & 8) && nDepth < kMaxDepth) {
        c.flows = Flows(nDepth + 1);
    }
    return c;
}

std::vector<CommandSpec> StageBuilder::Commands(bool bItem, int nDepth)
{
    std::vector<CommandSpec> list;
    for (int n = m_in.Count(kMaxCommands); n > 0; --n) {
        list.push_back(Command(bItem, nDepth));
    }
    return list;
}

FlowSpec StageBuilder::Flow(int nDepth)
{
    FlowSpec f;
    f.trigger = static_cast<std::int8_t>(m_in.Below(21));
    f.commands = Commands(false, nDepth);
    m_in.Fill(f.flowId, f.flowGroup, f.condMode, f.condOnce, f.keyGap, f.keyRepeat);
    f.conditions = Conditions();
    for (int n = m_in.Count(2); n > 0; --n) {
        f.keyConditions.push_back(KeyCondition());
    }
    return f;
}

std::vector<FlowSpec> StageBuilder::Flows(int nDepth)
{
    std::vector<FlowSpec> list;
    for (int n = m_in.Count(kMaxFlows); n > 0; --n) {
        list.push_back(Flow(nDepth));
    }
    return list;
}

void StageBuilder::Place(std::uint16_t& x, std::uint16_t& y)
{
    if (m_in.Below(8) == 0) {
        m_in.Fill(x, y);
        return;
    }
    x = static_cast<std::uint16_t>(m_in.Below(m_nWidth));
    y = static_cast<std::uint16_t>(m_in.Below(m_nHeight));
}

void StageBuilder::Chara(CharaDefSpec& c)
{
    c.flows = Flows(0);
    m_in.Fill(c.paletteKind, c.paletteIndex, c.condMode, c.condOnce, c.direction, c.groupCount, c.groupBaseX,
              c.groupStepX, c.groupBaseY, c.groupStepY, c.groupMirrorX, c.groupMirrorY, c.graphic, c.sheet, c.cell,
              c.animeSet, c.z, c.transparent, c.charaEffect, c.effectValue1, c.effectValue2, c.deathEffect,
              c.deathEffectValue, c.badgeShow, c.badge, c.opt26, c.faction, c.charaId, c.flying, c.directionFix,
              c.invincible, c.invincibleColor, c.fullCell, c.scale, c.scrollSync, c.viewShape, c.viewRange, c.maxHp,
              c.maxSp, c.brake, c.rangeKind, c.ramPower, c.ramImpact, c.effect, c.defence, c.impactResist, c.score,
              c.opt48, c.switchAppear, c.switchNo, c.activeRange, c.presenceMode, c.placeValue, c.inherit);
    c.conditions = Conditions();
    c.groupCount = static_cast<std::int8_t>(c.groupCount % (kMaxGroup + 1));  // members of a group
}

BlockDefSpec StageBuilder::Block()
{
    BlockDefSpec b;
    m_in.Fill(b.paletteKind, b.paletteIndex, b.condMode, b.condOnce, b.graphic, b.sheet, b.cell, b.drawLayer, b.hidden,
              b.badgeShow, b.badge, b.hitKind, b.passFaction, b.touchKind, b.touchValue, b.itemKind, b.itemIndex,
              b.noOverwrite, b.inherit);
    b.conditions = Conditions();
    Place(b.x, b.y);
    return b;
}

ItemDefSpec StageBuilder::Item()
{
    ItemDefSpec i;
    i.commands = Commands(true, 0);
    m_in.Fill(i.paletteKind, i.paletteIndex, i.condMode, i.condOnce, i.opt0, i.opt1, i.graphic, i.sheet, i.cell, i.opt2,
              i.hidden, i.badgeShow, i.badge, i.showIcon, i.pickup, i.scale, i.sound, i.inherit);
    i.conditions = Conditions();
    Place(i.x, i.y);
    return i;
}

// Each header member keeps the minimal stage's value or takes a random one; the size stays small
// unless an extreme one is chosen (the loader refuses what stage play cannot hold).
void StageBuilder::Header(StageSpec& stage)
{
    m_nWidth = 20 + m_in.Below(64);
    m_nHeight = 15 + m_in.Below(32);
    stage.header["m_nWidth"] = m_nWidth;
    stage.header["m_nHeight"] = m_nHeight;
    for (const std::string& name : StageHeaderNames(kStageVersion)) {
        if (m_in.Below(4) != 3 || name == "m_nWidth" || name == "m_nHeight") {
            continue;
        }
        stage.header[name] = name.rfind("m_d", 0) == 0 ? m_in.Double() : m_in.Value<std::int32_t>();
    }
    for (OffScreenSpec& limit : stage.offScreen) {
        m_in.Fill(limit.flags, limit.margins);
    }
    for (std::int32_t& on : stage.ranking) {
        on = m_in.Value<std::int32_t>();
    }
}

// The minimal stage (its floor and the hero at (2, 13)), the kinds of the two first commands,
// then everything else.
StageSpec StageBuilder::Build()
{
    const int nKinds = static_cast<int>(CommandInfo().size());
    const int firstByte = m_in.Byte();
    const int itemKind = m_in.Below(static_cast<int>(ItemCommandInfo().size()));
    StageSpec stage = MinimalStage();
    CharaDefSpec& hero = stage.placedCharas[0];
    FlowSpec first;  // trigger 0 without conditions: starts on the first frame
    first.commands.push_back(Command(false, 0, firstByte % nKinds));
    if (firstByte / nKinds % 2 == 1) {
        first.trigger = kStageStartTrigger;
        first.commands.front().withNext = 1;  // such a flow runs its immediate commands only
    }
    hero.flows.push_back(first);
    hero.flows.push_back(Flow(0));
    ItemDefSpec taken = Item();
    taken.commands.insert(taken.commands.begin(), Command(true, 0, itemKind));
    // Where the hero stands, and takeable: its commands run on the first frames.
    taken.x = 2;
    taken.y = 13;
    taken.paletteKind = 0;
    taken.hidden = 0;
    taken.pickup = static_cast<std::int8_t>(taken.pickup & 1);
    taken.conditions.clear();
    stage.placedItems.push_back(taken);
    m_in.Fill(hero.maxHp, hero.maxSp, hero.faction, hero.scale, hero.graphic, hero.animeSet, hero.flying,
              hero.invincible, hero.ramPower, hero.defence, hero.effect);
    if (hero.graphic == 0) {
        hero.graphic = 1;  // a hero without a graphic is no hero
    }
    if (hero.maxHp <= 0) {
        hero.maxHp = 1;  // a hero without HP dies before anything runs
    }
    Header(stage);
    for (int n = m_in.Count(kMaxCharas); n > 0; --n) {
        CharaDefSpec chara;
        Chara(chara);
        chara.controller = static_cast<std::int8_t>(1 + m_in.Below(3));
        Place(chara.x, chara.y);
        stage.placedCharas.push_back(chara);
    }
    for (int n = m_in.Count(kMaxItems); n > 0; --n) {
        stage.placedItems.push_back(Item());
    }
    for (int n = m_in.Count(kMaxBlocks); n > 0; --n) {
        stage.placedBlocks.push_back(Block());
    }
    // The palettes the summons and the blocks' and shots' items come from.
    stage.paletteCharas.resize(1 + m_in.Below(kMaxPaletteEntries));
    for (CharaDefSpec& chara : stage.paletteCharas) {
        Chara(chara);
        chara.controller = static_cast<std::int8_t>(m_in.Below(4));
    }
    stage.paletteItems.resize(1 + m_in.Below(kMaxPaletteEntries));
    for (ItemDefSpec& item : stage.paletteItems) {
        item = Item();
    }
    stage.paletteBlocks.resize(1 + m_in.Below(kMaxPaletteEntries));
    for (BlockDefSpec& block : stage.paletteBlocks) {
        block = Block();
    }
    for (int n = m_in.Count(3); n > 0; --n) {
        stage.texts.push_back(m_in.Text(kTexts));
    }
    return stage;
}

// A pattern of pad frames, repeated for the whole play, with a fresh press of the decide button
// every kDecideEvery frames so that every message and key wait ends.
std::vector<PadFrame> PadScript(Choices& in)
{
    std::vector<PadFrame> pattern(1 + in.Below(kMaxScriptFrames));
    for (PadFrame& frame : pattern) {
        frame.dir = static_cast<SHORT>(in.Byte() & 15);
        frame.buttons = static_cast<SHORT>(in.Byte());
    }
    std::vector<PadFrame> script;
    for (int i = 0; i < kScriptFrames; ++i) {
        PadFrame frame = pattern[i % pattern.size()];
        if (i % kDecideEvery >= kDecideEvery - 2) {
            frame.buttons = static_cast<SHORT>((frame.buttons & ~BUTTON_DECIDE) |
                                               (i % kDecideEvery == kDecideEvery - 1 ? BUTTON_DECIDE : 0));
        }
        script.push_back(frame);
    }
    return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Choices in(data, size);
    StageBuilder builder(in);
    const StageSpec stage = builder.Build();
    fuzzplay::Harness().SetScript(PadScript(in));
    const ByteWriter file = StageFile(stage);
    if (!fuzzplay::PlayStageFile(file.Data().data(), file.Size(), kPlayFrames, true, kMaxPolls)) {
        std::fprintf(stderr, "the stage loader refused a stage built valid\n");
        std::abort();
    }
    return 0;
}
