/*
 * Builds the play state as one JSON text by appending to a single string. StateJson writes the
 * screen and counters, then the players, characters, items and shots in that order. Each object is
 * appended through AddCommon, which puts a comma in only when the text so far ends in '}', so
 * every object must be closed before the next is added. Without a stage scene the frame is 0, the
 * time is null and the list of objects stays empty. Texts are converted from Shift-JIS to UTF-8
 * and escaped before they go in.
 */
#include "stage/PlayStateFile.h"

#include <cstdio>

#include "definitions/cEdStage.h"
#include "objects/StageObjects.h"
#include "objects/shot/cShot.h"
#include "platform/win/CodePage.h"
#include "project/cSaveData.h"
#include "stage/cSceneStage.h"

namespace {

// The index is the scene id: PlayStateJson checks it against kSceneCount and writes null for any
// id outside 0 to kSceneCount-1.
const char* const kSceneNames[kSceneCount] = {"title", "worldmap", "worldmapmenu", "worldselect", "stage", "option"};

// A JSON string of a Shift-JIS text.
std::string JsonText(const std::string& sjis)
{
    const std::string utf8 = Cp932ToUtf8(sjis);
    std::string out = "\"";
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Shortest text that reads back as the same double.
std::string JsonNumber(double value)
{
    char text[32];
    // %.17g gives 17 significant digits, which is enough for any finite double to read back
    // unchanged; 160.0 prints as "160" and 0.5 as "0.5".
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The checks run in order, so a character that is both dying and vanished reports "dying".
const char* StateName(const cCharaBase& chara)
{
    if (chara.dying != 0) {
        return "dying";
    }
    if (chara.vanished != 0) {
        return "vanished";
    }
    return chara.active != 0 ? "active" : "inactive";
}

// The fields every object has, without the closing brace.
void AddCommon(std::string& out, const char* szKind, const cGameObject& object)
{
    // The string is never empty here, because StateJson starts it. The first object follows '['
    // and gets no comma; every later one follows the '}' of the object before it.
    if (out.back() == '}') {
        out += ", ";
    }
    out += "{\"kind\": \"";
    out += szKind;
    out += "\", \"number\": " + std::to_string(object.source);
    out += ", \"x\": " + JsonNumber(object.x) + ", \"y\": " + JsonNumber(object.y);
    out += ", \"vx\": " + JsonNumber(object.vx) + ", \"vy\": " + JsonNumber(object.vy);
    out += ", \"facing\": " + std::to_string(object.facing);
}

void AddObject(std::string& out, const char* szKind, const cCharaBase& chara)
{
    AddCommon(out, szKind, chara);
    out += ", \"hp\": " + std::to_string(chara.hp) + ", \"sp\": " + std::to_string(chara.sp);
    out += ", \"state\": \"";
    out += StateName(chara);
    out += "\"";
    // The Anime database entry on screen (-1: the character's own motion) and its step.
    const EXTRAANIME* shown = chara.ShownExtraAnime();
    // When no extra anime is shown, the frame falls back to the character's own anime entry.
    out += ", \"anime\": " + std::to_string(shown != nullptr ? shown->number : -1);
    out += ", \"animeFrame\": " + std::to_string(shown != nullptr ? shown->anime.entry : chara.anime.entry);
    out += "}";
}

// An item, shot or sword: no HP, SP or state of its own.
void AddThing(std::string& out, const char* szKind, const cGameObject& object)
{
    AddCommon(out, szKind, object);
    out += "}";
}

// The state's text after its "screen" field (a JSON value) and an optional "loading" one.
std::string StateJson(const std::string& screen, const std::string* lpLoading)
{
    // A null lpSceneStage means no stage screen exists. The frame and time then fall back to 0 and
    // null, and no objects are listed, while the score and lives still come from SaveData.
    const bool bStage = lpSceneStage != nullptr;
    std::string out = "{\"screen\": " + screen;
    if (lpLoading != nullptr) {
        // An empty loading text stands for no stage file being read and is written as null rather
        // than "".
        out += ", \"loading\": " + (lpLoading->empty() ? std::string("null") : JsonText(*lpLoading));
    }
    out += ", \"stageFile\": " + JsonText(Stage.m_strPath);
    out += ", \"frame\": " + std::to_string(bStage ? lpSceneStage->m_nFrame : 0);
    out += ", \"score\": " + std::to_string(SaveData.nTotalScore);
    out += ", \"lives\": " + std::to_string(SaveData.nLives);
    out += ", \"time\": " + (bStage ? std::to_string(lpSceneStage->m_nTime) : std::string("null"));
    out += ", \"objects\": [";
    if (bStage) {
        for (const cPlayer& player : Player) {
            AddObject(out, "player", player);
        }
        for (const cChara& chara : CharaList) {
            AddObject(out, "chara", chara);
        }
        for (const cItem& item : ItemList) {
            AddThing(out, "item", item);
        }
        for (const cShot& shot : lpSceneStage->m_ShotList) {
            AddThing(out, shot.isShot ? "shot" : "sword", shot);
        }
    }
    out += "]}\n";
    return out;
}

}  // namespace

std::string PlayStateJson(int nScene)
{
    return StateJson(nScene >= 0 && nScene < kSceneCount ? JsonText(kSceneNames[nScene]) : std::string("null"),
                     nullptr);
}

std::string StartingStateJson(const std::string& loading)
{
    return StateJson(JsonText("starting"), &loading);
}
