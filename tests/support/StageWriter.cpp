/*
 * Turns test stage descriptions (StageSpec) and common palettes into the byte layout of the stage
 * and palette files, version by version. StageFile writes the version, then one raw part of header
 * members taken from kHeader in table order, then the text, ranking, off-screen limits, palettes,
 * placed lists, backgrounds, texts and an optional end code. Each WriteRecord overload writes a
 * RawPart of fixed members, some gated on version, followed by members written outside it and
 * nested lists through WriteList. MinimalStage gives a floor row and one chara standing on it,
 * which tests then alter.
 */
#include "StageWriter.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace testsupport {

namespace {

// One header member of the stage record: its name, whether it is a double, the first version
// that stores it, and its value in the minimal stage.
struct HeaderField {
    const char* name;
    bool isDouble;
    // A member whose from is above the stage's version is left out entirely; kAlways (0) keeps it
    // in every version.
    int from;
    // Used only when the stage sets no value of its own; the field pixel sizes may also be derived
    // from the tile size instead (see HeaderValue).
    double value;
};

constexpr int kAlways = 0;

// The header in file order.
const HeaderField kHeader[] = {
    {"m_nWidth", false, kAlways, 20},
    {"m_nReserved0", false, kAlways, 0},
    {"m_nReserved1", false, kAlways, 0},
    {"m_nHeight", false, kAlways, 15},
    {"m_bLimitLeft", false, kAlways, 0},
    {"m_bLimitRight", false, kAlways, 0},
    {"m_bLimitTop", false, kAlways, 0},
    {"m_bLimitBottom", false, kAlways, 0},
    {"m_nLimitLeft", false, kAlways, 0},
    {"m_nLimitRight", false, kAlways, 0},
    {"m_nLimitTop", false, kAlways, 0},
    {"m_nLimitBottom", false, kAlways, 0},
    {"m_nFps", false, kAlways, 60},
    {"m_bTimeLimit", false, kAlways, 0},
    {"m_nTimeLimit", false, kAlways, 200},
    {"m_nTimeWarning", false, kAlways, 20},
    {"m_bAutoScrollX", false, kAlways, 0},
    {"m_bAutoScrollY", false, kAlways, 0},
    {"m_nAutoScrollSpeedX", false, kAlways, 0},
    {"m_nAutoScrollSpeedY", false, kAlways, 0},
    {"m_dGravity", true, kAlways, 0.4},
    {"m_nSpeedLevel", false, kAlways, 10},
    {"m_nContactLevel", false, kAlways, 0},
    {"m_nBgm", false, kAlways, 0},
    {"m_bBgmLoop", false, 166, 0},
    {"m_bBgmKeep", false, 199, 0},
    {"m_bDrawByPriority", false, kAlways, 1},
    {"m_bTakeOverHero", false, kAlways, 0},
    {"m_bHandOverHero", false, kAlways, 0},
    {"m_bShowHud", false, 183, 1},
    {"m_bSkipResults", false, 184, 0},
    {"m_bStartBanner", false, kAlways, 0},
    {"m_bReadyBanner", false, 225, 1},
    {"m_bClearCaption", false, kAlways, 1},
    {"m_bGameOverCaption", false, kAlways, 1},
    // Rectangle settings.
    {"m_nHeroBodyW", false, 200, 16},
    {"m_nHeroBodyH", false, 200, 24},
    {"m_nHeroBodyFlyW", false, 200, 16},
    {"m_nHeroBodyFlyH", false, 200, 16},
    {"m_nHeroCharaRangeW", false, kAlways, 16},
    {"m_nHeroCharaRangeH", false, kAlways, 24},
    {"m_nHeroCharaRangeFlyW", false, 155, 16},
    {"m_nHeroCharaRangeFlyH", false, 155, 16},
    {"m_nHeroShotRangeW", false, kAlways, 12},
    {"m_nHeroShotRangeH", false, kAlways, 8},
    {"m_nHeroRect4W", false, kAlways, 16},
    {"m_nHeroRect4H", false, kAlways, 16},
    {"m_nHeroBodyAlign", false, 200, 1},
    {"m_nHeroBodyFlyAlign", false, 200, 0},
    {"m_nHeroCharaRangeAlign", false, 155, 1},
    {"m_nHeroCharaRangeFlyAlign", false, 155, 0},
    {"m_nHeroShow0", false, 200, 0},
    {"m_nHeroShow1", false, kAlways, 0},
    {"m_nHeroShow2", false, kAlways, 0},
    {"m_nHeroShow3", false, kAlways, 0},
    {"m_nHeroColor0", false, 200, 0},
    {"m_nHeroColor1", false, kAlways, 0},
    {"m_nHeroColor2", false, kAlways, 0},
    {"m_nHeroColor3", false, kAlways, 0},
    {"m_nCharaBodyW", false, 200, 16},
    {"m_nCharaBodyH", false, 200, 24},
    {"m_nCharaBodyFlyW", false, 200, 16},
    {"m_nCharaBodyFlyH", false, 200, 16},
    {"m_nCharaCharaRangeW", false, kAlways, 12},
    {"m_nCharaCharaRangeH", false, kAlways, 24},
    {"m_nCharaCharaRangeFlyW", false, 155, 12},
    {"m_nCharaCharaRangeFlyH", false, 155, 16},
    {"m_nCharaShotRangeW", false, kAlways, 30},
    {"m_nCharaShotRangeH", false, kAlways, 30},
    {"m_nCharaBodyAlign", false, 200, 1},
    {"m_nCharaBodyFlyAlign", false, 200, 0},
    {"m_nCharaCharaRangeAlign", false, 155, 1},
    {"m_nCharaCharaRangeFlyAlign", false, 155, 0},
    {"m_nItemW", false, kAlways, 28},
    {"m_nItemH", false, kAlways, 28},
    {"m_nHeroShotW", false, kAlways, 16},
    {"m_nHeroShotH", false, kAlways, 16},
    {"m_nHeroShotParam0", false, kAlways, 16},
    {"m_nHeroShotParam1", false, kAlways, 16},
    {"m_nCharaShotW", false, kAlways, 16},
    {"m_nCharaShotH", false, kAlways, 16},
    {"m_nCharaShotParam0", false, kAlways, 16},
    {"m_nCharaShotParam1", false, kAlways, 16},
    {"m_nRectFlag", false, kAlways, 1},
    // Field size in pixels (written as 32 pixels a tile of the stage's size unless set, see
    // HeaderValue), the stored speed constants of level 10, contact switch, invincibility.
    {"m_nFieldWidthPx", false, kAlways, 640},
    {"m_nFieldHeightPx", false, kAlways, 480},
    {"m_nSubSteps", false, kAlways, 10},
    {"m_dSubSteps", true, kAlways, 10.0},
    {"m_dSubSteps2", true, kAlways, 100.0},
    {"m_dMaxSpeed", true, kAlways, 60.0},
    {"m_dSubGravity", true, kAlways, 0.004},
    {"m_dSubMaxSpeed", true, kAlways, 6.0},
    {"m_nSubSteps8", false, kAlways, 80},
    {"m_nContactFlag", false, kAlways, 1},
    {"m_nHeroInvSame", false, kAlways, 30},
    {"m_nHeroInv", false, kAlways, 0},
    {"m_nCharaInvSame", false, kAlways, 30},
    {"m_nCharaInv", false, kAlways, 0},
};

// Strings go out as a count, always 1 here, followed by RecordString's encoding of the text.
void OneString(ByteWriter& out, const std::string& text)
{
    out.I32(1).RecordString(text);
}

// Flag count as int32, then one byte per flag; an empty vector writes just a zero count.
void Flags(ByteWriter& out, const std::vector<std::uint8_t>& flags)
{
    out.I32(static_cast<std::int32_t>(flags.size()));
    for (std::uint8_t flag : flags) {
        out.U8(flag);
    }
}

// Writes a placed list: a count, then for each element the shared prefix int32 followed by its
// record. A given count replaces list.size() only in the count; every element of list is still
// written, so 5 with three elements states five but writes three.
template <class Spec>
void PlacedList(ByteWriter& out, const std::vector<Spec>& list, std::int32_t prefix, int version,
                std::optional<std::int32_t> count = std::nullopt)
{
    out.I32(count.value_or(static_cast<std::int32_t>(list.size())));
    for (const Spec& element : list) {
        out.I32(prefix);
        WriteRecord(out, element, version);
    }
}

}  // namespace

StageSpec MinimalStage()
{
    StageSpec stage;
    // Twenty floor blocks, one per column 0 to 19, along row 14, the last row of the table's
    // default height of 15.
    for (std::uint16_t x = 0; x < 20; ++x) {
        BlockDefSpec floor;
        floor.graphic = 1;
        floor.x = x;
        floor.y = 14;
        stage.placedBlocks.push_back(floor);
    }
    CharaDefSpec hero;
    hero.controller = 0;
    hero.graphic = 1;
    hero.direction = 1;
    // The one chara stands at column 2 in row 13, directly above the floor.
    hero.x = 2;
    hero.y = 13;
    stage.placedCharas.push_back(hero);
    // Entries 3 and 4 get two four-value groups each: the first group is all 1 for both, and the
    // second is all 0 for entry 3 and all 10 for entry 4.
    stage.offScreen[3] = {{1, 1, 1, 1}, {0, 0, 0, 0}};
    stage.offScreen[4] = {{1, 1, 1, 1}, {10, 10, 10, 10}};
    return stage;
}

CommonPaletteSpec MinimalCommonPalette()
{
    // A value-initialized spec; whatever it holds comes from CommonPaletteSpec's member defaults.
    return CommonPaletteSpec{};
}

// Names come in kHeader order, filtered by version; version 166 includes m_bBgmLoop (166) and the
// fly ranges (155), but not m_bBgmKeep (199) or m_nHeroBodyW (200).
std::vector<std::string> StageHeaderNames(int version)
{
    std::vector<std::string> names;
    for (const HeaderField& field : kHeader) {
        if (version >= field.from) {
            names.emplace_back(field.name);
        }
    }
    return names;
}

int StageHeaderMemberCount(int version)
{
    // It counts the same filter StageFile applies, so it matches the number of header members
    // StageFile writes for that version.
    return static_cast<int>(StageHeaderNames(version).size());
}

void WriteRecord(ByteWriter& out, const BlockDefSpec& b, int version)
{
    // The order of the calls is the file layout; moving or dropping one shifts every member read
    // after it. The name, the 16-bit position, the inherit flags and the conditions follow outside
    // the raw part.
    RawPart raw;
    raw.B(b.paletteKind).H(b.paletteIndex).B(b.condMode).B(b.condOnce).H(b.graphic).B(b.sheet).H(b.cell);
    raw.B(b.drawLayer).B(b.hidden).B(b.badgeShow).H(b.badge).B(b.hitKind).U(b.passFaction).B(b.touchKind);
    raw.I(b.touchValue).B(b.itemKind).H(b.itemIndex).B(b.noOverwrite);
    raw.WriteTo(out);
    OneString(out, b.name);
    out.U16(b.x).U16(b.y);
    Flags(out, b.inherit);
    WriteList(out, b.conditions, version);
}

void WriteRecord(ByteWriter& out, const CharaDefSpec& c, int version)
{
    RawPart raw;
    raw.B(c.paletteKind).H(c.paletteIndex).B(c.condMode).B(c.condOnce).B(c.direction).B(c.groupCount);
    raw.H(c.groupBaseX).H(c.groupStepX).H(c.groupBaseY).H(c.groupStepY).B(c.groupMirrorX).B(c.groupMirrorY);
    raw.H(c.graphic).B(c.sheet).H(c.cell).H(c.animeSet).B(c.z).B(c.transparent).H(c.charaEffect);
    // Members gated on 168, 196, 201, 210 and 285 are omitted for older files; version 200 writes
    // effectValue1, deathEffectValue and defence, but not rangeKind, scrollSync or
    // invincibleColor.
    if (version >= 196) {
        raw.B(c.effectValue1);
    }
    raw.B(c.effectValue2).H(c.deathEffect);
    if (version >= 196) {
        raw.B(c.deathEffectValue);
    }
    raw.B(c.badgeShow).H(c.badge).B(c.controller).B(c.opt26).B(c.faction).B(c.charaId).B(c.flying);
    raw.B(c.directionFix).B(c.invincible);
    if (version >= 285) {
        raw.B(c.invincibleColor);
    }
    raw.B(c.fullCell).B(c.scale);
    if (version >= 210) {
        raw.B(c.scrollSync);
    }
    raw.B(c.viewShape).B(c.viewRange).I(c.maxHp).I(c.maxSp).H(c.brake);
    if (version >= 201) {
        raw.B(c.rangeKind);
    }
    raw.I(c.ramPower).B(c.ramImpact).H(c.effect);
    if (version >= 168) {
        raw.I(c.defence);
    }
    raw.B(c.impactResist).I(c.score).B(c.opt48).B(c.switchAppear).H(c.switchNo).B(c.activeRange).B(c.presenceMode);
    raw.WriteTo(out);
    OneString(out, c.name);
    // Unlike blocks and items, a chara adds an int32 placeValue after its position.
    out.U16(c.x).U16(c.y).I32(c.placeValue);
    Flags(out, c.inherit);
    WriteList(out, c.conditions, version);
    WriteList(out, c.flows, version);
}

void WriteRecord(ByteWriter& out, const ItemDefSpec& i, int version)
{
    // Items have no version-gated members; their commands list follows the conditions.
    RawPart raw;
    raw.B(i.paletteKind).H(i.paletteIndex).B(i.condMode).B(i.condOnce).H(i.opt0).H(i.opt1).H(i.graphic);
    raw.B(i.sheet).H(i.cell).B(i.opt2).B(i.hidden).B(i.badgeShow).H(i.badge).B(i.showIcon).B(i.pickup);
    raw.B(i.scale).H(i.sound);
    raw.WriteTo(out);
    OneString(out, i.name);
    out.U16(i.x).U16(i.y);
    Flags(out, i.inherit);
    WriteList(out, i.conditions, version);
    WriteList(out, i.commands, version);
}

void WriteRecord(ByteWriter& out, const BackgroundSpec& b, int version)
{
    RawPart raw;
    // Version 62 adds visible and replaces the two int members dropped0 and dropped1 with double
    // offsets; 61 adds the scroll speeds, so version 61 writes the speeds but still the two ints.
    if (version >= 62) {
        raw.I(b.visible);
    }
    raw.I(b.fill).I(b.fillColor).I(b.layer);
    if (version >= 61) {
        raw.D(b.speedX).D(b.speedY).I(b.autoScrollX).I(b.autoScrollY);
    }
    if (version >= 62) {
        raw.D(b.offsetX).D(b.offsetY);
    } else {
        raw.I(b.dropped0).I(b.dropped1);
    }
    raw.WriteTo(out);
    OneString(out, b.picture);
}

void WriteRecord(ByteWriter& out, const OffScreenSpec& limit, int version)
{
    RawPart raw;
    // Before version 125 only the first flag is written; the margins are written in full at every
    // version.
    if (version >= 125) {
        for (std::int32_t flag : limit.flags) {
            raw.I(flag);
        }
    } else {
        raw.I(limit.flags[0]);
    }
    for (std::int32_t margin : limit.margins) {
        raw.I(margin);
    }
    raw.WriteTo(out);
    // A zero int32 follows each limit's raw part.
    out.I32(0);
}

namespace {

// The value written for a header member: the stage's own, else the minimal stage's. The field's
// pixel sizes follow the stage's size in tiles, 32 pixels a tile, as the editor writes them.
double HeaderValue(const StageSpec& s, const HeaderField& field)
{
    // A value set by the stage wins, for the field pixel sizes too.
    const auto own = s.header.find(field.name);
    if (own != s.header.end()) {
        return own->second;
    }
    // Sizes far past the loader's bound (refused stages) keep a value that fits an int32.
    const auto tilesTimes32 = [&](const char* tiles, double minimal) {
        const auto size = s.header.find(tiles);
        const double kMax = std::numeric_limits<std::int32_t>::max();
        // With m_nWidth 25 set, m_nFieldWidthPx becomes 800; a width of 1e9 gives 3.2e10 and is
        // clamped to 2147483647. With no tile size set, the table's 640 or 480 stays.
        return size != s.header.end() ? std::clamp(32.0 * size->second, -kMax, kMax) : minimal;
    };
    if (std::string(field.name) == "m_nFieldWidthPx") {
        return tilesTimes32("m_nWidth", field.value);
    }
    if (std::string(field.name) == "m_nFieldHeightPx") {
        return tilesTimes32("m_nHeight", field.value);
    }
    return field.value;
}

}  // namespace

ByteWriter StageFile(const StageSpec& s)
{
    // Every header key must name a kHeader member, or std::invalid_argument is thrown. The check
    // ignores version, so a member newer than s.version is accepted and then not written.
    for (const auto& [name, value] : s.header) {
        bool known = false;
        for (const HeaderField& field : kHeader) {
            known = known || name == field.name;
        }
        if (!known) {
            throw std::invalid_argument("unknown stage header member " + name);
        }
    }
    ByteWriter out;
    out.I32(s.version);
    RawPart raw;
    for (const HeaderField& field : kHeader) {
        if (s.version < field.from) {
            continue;
        }
        const double value = HeaderValue(s, field);
        if (field.isDouble) {
            raw.D(value);
        } else {
            // static_cast truncates a fractional value toward zero, so 2.9 is written as 2.
            raw.I(static_cast<std::int32_t>(value));
        }
    }
    // All header members form a single raw part, written before the stage text.
    raw.WriteTo(out);
    OneString(out, s.text);
    // The ranking is its count followed by one int32 per entry.
    out.I32(static_cast<std::int32_t>(s.ranking.size()));
    for (std::int32_t on : s.ranking) {
        out.I32(on);
    }
    // The off-screen entries are written with no count before them, one record per entry of
    // s.offScreen.
    for (const OffScreenSpec& limit : s.offScreen) {
        WriteRecord(out, limit, s.version);
    }
    WriteList(out, s.paletteBlocks, s.version);
    WriteList(out, s.paletteCharas, s.version);
    WriteList(out, s.paletteItems, s.version);
    // Only the block list may state a count that differs from its contents; all three placed lists
    // share s.placedPrefix.
    PlacedList(out, s.placedBlocks, s.placedPrefix, s.version, s.placedBlockCount);
    PlacedList(out, s.placedCharas, s.placedPrefix, s.version);
    PlacedList(out, s.placedItems, s.placedPrefix, s.version);
    WriteList(out, s.backgrounds, s.version);
    out.I32(static_cast<std::int32_t>(s.texts.size()));
    for (const std::string& text : s.texts) {
        out.I32(0);  // no raw member
        OneString(out, text);
    }
    // The end code needs both endCode and version 173 or later; an older version drops it even
    // when endCode is set.
    if (s.endCode && s.version >= 173) {
        out.I32(kStageEndCodeValue);
    }
    return out;
}

ByteWriter CommonPaletteFile(const CommonPaletteSpec& p)
{
    ByteWriter out;
    // Version, then two zero int32s, then the three palette lists in the order blocks, charas,
    // items.
    out.I32(p.version).I32(0).I32(0);
    WriteList(out, p.blocks, p.version);
    WriteList(out, p.charas, p.version);
    WriteList(out, p.items, p.version);
    return out;
}

}  // namespace testsupport
