/*
 * Records a play's input frame by frame as two run-length streams of 16-bit words, one for
 * directions and one for buttons, and plays them back in the same order. Record extends the last
 * run of each stream or starts a new one. Play walks both streams with an entry index and a
 * frame-within-run cursor, which Rewind and Clear reset. Load and Save handle the seed and the
 * four lists in one fixed order, and SaveFile writes the stage, this record and the snapshot in
 * the order LoadFile reads them. LoadFile reads every part into temporaries and commits them only
 * after all parts pass their checks.
 */
#include "input/cReplay.h"

#include <limits>
#include <memory>

#include "core/CheckedAccess.h"
#include "core/FailureClose.h"
#include "core/FileReadScope.h"
#include "core/RecordFile.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "definitions/LoadStage.h"
#include "definitions/StageBounds.h"
#include "project/SettingsLists.h"

cReplay Replay;
cReplay ReplayPrev;

namespace {

// Files up to this version hold no save-data snapshot.
constexpr int kLastVersionWithoutSnapshot = 172;

// Closes a file of OpenDatLoad or OpenDatSave when it goes out of scope.
struct DatCloser {
    void operator()(FILE* fp) const { CloseDat(fp); }
};
using DatFile = std::unique_ptr<FILE, DatCloser>;

// Appends one frame of word to a stream.
void RecordWord(cVector<std::int16_t>& values, cVector<std::int32_t>& runs, std::int16_t word)
{
    // values and runs always grow together, so checking both for empty is the same test. Words 5,
    // 5, 7 give values {5, 7} and runs {2, 1}. A run already at the int32 maximum gets a new entry
    // holding the same word.
    if (!values.empty() && !runs.empty() && values.back() == word &&
        runs.back() < std::numeric_limits<std::int32_t>::max()) {
        ++runs.back();
        return;
    }
    values.push_back(word);
    runs.push_back(1);
}

// The current word of a stream; advances it by one frame.
std::int16_t PlayWord(const cVector<std::int16_t>& values, const cVector<std::int32_t>& runs, std::int32_t& index,
                      std::int32_t& runPos)
{
    // index must be in range; Play checks this before calling. With runs {2, 1}, the first call
    // returns values[0] with runPos 1. The second also returns values[0], reaches 2 >= 2 and moves
    // to index 1. The third returns values[1] and leaves index 2, which is past the end.
    const std::int16_t word = values[index];
    if (++runPos >= runs[index]) {
        runPos = 0;
        ++index;
    }
    return word;
}

}  // namespace

cReplay::cReplay()
{
    RegisterMembers(nDataVersion);
}

cReplay& cReplay::operator=(const cReplay& source)
{
    if (&source == this) {
        return *this;
    }
    // The base part is copied first, then the streams and seed. The playback cursors are
    // deliberately left out.
    cDataRecord::operator=(source);
    dirValues = source.dirValues;
    buttonValues = source.buttonValues;
    dirRuns = source.dirRuns;
    buttonRuns = source.buttonRuns;
    nSeed = source.nSeed;
    return *this;
}

void cReplay::RegisterMembers(int)
{
    ClearMemberList();
    AddDwordMember(&nSeed, 1);
}

int cReplay::Load(FILE* fp)
{
    // The read order must match Save exactly. The && stops at the first part that fails, so later
    // lists are not read.
    const bool read = cDataRecord::Load(fp) && LoadValueList(fp, dirValues) && LoadValueList(fp, buttonValues) &&
                      LoadValueList(fp, dirRuns) && LoadValueList(fp, buttonRuns);
    // Play indexes runs with the index of values, so streams whose run and word counts differ are
    // refused here even when every read succeeded.
    return read && StreamsSound() ? 1 : 0;
}

int cReplay::Save(FILE* fp)
{
    // The call sits left of && ok so every part is still written after an earlier failure. Once
    // any part fails, ok stays 0.
    int ok = cDataRecord::Save(fp);
    ok = SaveValueList(fp, dirValues) && ok;
    ok = SaveValueList(fp, buttonValues) && ok;
    ok = SaveValueList(fp, dirRuns) && ok;
    return SaveValueList(fp, buttonRuns) && ok;
}

void cReplay::Clear()
{
    cDataRecord::Clear();
    dirValues.clear();
    buttonValues.clear();
    dirRuns.clear();
    buttonRuns.clear();
    // The cursors are reset too, so they cannot point past the emptied streams.
    Rewind();
}

void cReplay::Rewind()
{
    nDirIndex = 0;
    nButtonIndex = 0;
    nDirRunPos = 0;
    nButtonRunPos = 0;
}

void cReplay::Record(std::int16_t wDir, std::int16_t wButton)
{
    RecordWord(dirValues, dirRuns, wDir);
    RecordWord(buttonValues, buttonRuns, wButton);
}

int cReplay::Play(std::int16_t& wDir, std::int16_t& wButton)
{
    // Only the word lists are bounds-checked. The run lists match them in length, because Record
    // appends to both and Load refuses a mismatch.
    if (nDirIndex < 0 || nButtonIndex < 0 || nDirIndex >= static_cast<int>(dirValues.size()) ||
        nButtonIndex >= static_cast<int>(buttonValues.size())) {
        return 1;
    }
    wDir = PlayWord(dirValues, dirRuns, nDirIndex, nDirRunPos);
    wButton = PlayWord(buttonValues, buttonRuns, nButtonIndex, nButtonRunPos);
    return 0;
}

bool cReplay::StreamsSound() const
{
    if (dirRuns.size() != dirValues.size() || buttonRuns.size() != buttonValues.size()) {
        return false;
    }
    for (const cVector<std::int32_t>* runs : {&dirRuns, &buttonRuns}) {
        for (std::int32_t run : *runs) {
            if (run < 1) {
                return false;
            }
        }
    }
    return true;
}

int cReplay::SaveFile(const char* szPath, cEdStage& stage, cEdStage& startStage, cSaveData& snapshot)
{
    // The write order here (stage, record, snapshot) is the order LoadFile reads.
    FILE* fp = OpenDatSave(szPath);
    if (fp == nullptr) {
        ReportLog("Replay save failed : %s", LogName(szPath != nullptr ? szPath : "").c_str());
        return 0;
    }
    int ok = stage.SaveForReplay(fp, startStage);
    ok = Save(fp) && ok;
    ok = snapshot.Save(fp) && ok;
    if (!ok) {
        // Every write is checked: a file that missed one must not replace the old one.
        AbandonDat(fp);
        return 0;
    }
    // The result of closing is returned, so a failure there still reports 0.
    return CloseDat(fp);
}

int cReplay::LoadFile(const char* szPath, cEdStage* secondStage, cSaveData& saveData)
{
    // The unique_ptr closes the file on every return path.
    DatFile file(OpenDatLoad(szPath));
    if (!file) {
        return 0;
    }
    // The version is taken once. It decides both whether a snapshot is read and whether saveData
    // is replaced.
    const int version = nFileVersion;
    // Each part is read into a record of its own; nothing live changes until all of them read.
    auto stage = std::make_unique<cEdStage>();
    cReplay record;
    // The snapshot starts as a copy of the live save data and is then loaded over.
    auto snapshot = std::make_unique<cSaveData>(saveData);
    // A replay is the user's file: damaged data refuse it; whether the program closes for that is
    // the caller's choice.
    FileReadScope scope;
    // Each test runs only when the ones before it passed. Version 172 reads no snapshot and leaves
    // saveData as it was; version 173 must read one, and it replaces saveData.
    const bool read = stage->Load(file.get()) && stage->HasHero() &&
                      IsPlayableStageSize(stage->m_nWidth, stage->m_nHeight) && record.Load(file.get()) &&
                      (version <= kLastVersionWithoutSnapshot || snapshot->Load(file.get()));
    // The file is closed before the result is reported or anything is committed.
    file.reset();
    // A file whose parts all read is still refused when the read scope counted any bad index.
    if (!read || scope.BadIndexCount() > 0) {
        ReportLog("Replay file refused : %s", LogName(szPath).c_str());
        return 0;
    }
    // The commit happens only here, in this order: stage, then record, then save data.
    AdoptStage(*stage, szPath, 0, secondStage);
    *this = record;
    if (version > kLastVersionWithoutSnapshot) {
        saveData = *snapshot;
    }
    return 1;
}

void CloseForUnreadableReplay(const std::string& path)
{
    // The format text is converted once and kept for later calls.
    static const std::string kFormat = Sjis("「%s」の読み込みに失敗しました！");
    std::string text;
    FormatString(text, kFormat.c_str(), LogName(path).c_str());
    CloseForFailureWithBox(text.c_str());
}
