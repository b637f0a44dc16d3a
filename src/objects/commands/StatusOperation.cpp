/*
 * Carries out one status-operation command: Operand reads the value B, and then the command
 * changes a common or stage variable, a system value (time, auto-scroll speeds, score, lives) or a
 * field of a character. Each change goes through ApplyOperation, with the operation code from
 * parameter 5 and bounds chosen per destination. Parameter 14 can make B a percentage of the
 * current value first. Every path of StatusOperation returns 0, including the paths where the
 * operand ends the command or no character is found.
 */
#include "objects/commands/StatusOperation.h"

#include <cstdint>

#include "core/Int32Math.h"
#include "definitions/cEdCommand.h"
#include "definitions/cEdStage.h"
#include "objects/IFlowStage.h"
#include "objects/IStageCommands.h"
#include "objects/StageObjects.h"
#include "objects/cStageField.h"
#include "objects/chara/cCharaBase.h"
#include "objects/commands/FlowConditions.h"
#include "objects/flow/FlowOperands.h"
#include "project/cSaveData.h"

namespace {

// Operand kinds, read from parameter 6.
enum { OPERAND_CONSTANT = 0, OPERAND_RANDOM = 1, OPERAND_STATUS = 2, OPERAND_VARIABLE = 3 };
// Items of the system subject, read from parameter 13 for the operand and from parameter 4 for the
// destination.
enum { SYS_TIME = 0, SYS_SCROLL_X = 1, SYS_SCROLL_Y = 2, SYS_SCORE = 3, SYS_LIVES = 4 };
// The bound used for values with no tighter limit, on either side of zero.
constexpr int kWide = 999999;

int Param(const cEdCommand& command, int i)
{
    // Parameters past the end of the list read as 0. For example, a command with five parameters
    // reads parameter 6 as OPERAND_CONSTANT, with constant 0.
    return i < static_cast<int>(command.m_Param.size()) ? command.m_Param[i] : 0;
}

// Variable n of a kind (0 common, 1 stage), or null for another kind or without a stage.
std::int32_t* Variable(int nKind, int n)
{
    if (nKind == 0) return &SaveData.Var[n];
    if (nKind == 1 && lpStageField != nullptr) return &lpStageField->m_StageVar[n];
    return nullptr;
}

IFlowStage* FlowStage()
{
    return StageFlowService();
}

// The operand; 0 when the command ends here (a missing target, the sight of a computer-operated
// character).
int Operand(const cEdCommand& command, cCharaBase& self, std::int64_t& value)
{
    // Cleared first, so every path that does not read a status, including the 0 returns, leaves B
    // at 0.
    value = 0;
    switch (Param(command, 6)) {
    case OPERAND_CONSTANT: value = Param(command, 7); return 1;
    case OPERAND_RANDOM: value = RandomBetween(Param(command, 8), Param(command, 9)); return 1;
    case OPERAND_STATUS: {
        const int nSubject = Param(command, 12);
        const int nItem = Param(command, 13);
        if (nSubject == SUBJECT_SYSTEM) {
            // A failed system read, the time of a stage without a time limit, and the
            // unlimited-lives marker all read as 0.
            if (!ReadSystemStatus(nItem, value)) value = 0;
            if (nItem == SYS_TIME && StageHasNoTimeLimit()) value = 0;
            if (nItem == SYS_LIVES && value == cSaveData::kUnlimitedLives) value = 0;
            return 1;
        }
        // The target subject looks up self.target, and any other subject is the character itself.
        // A target that is not found ends the command, so nothing is changed.
        cCharaBase* chara = nSubject == SUBJECT_TARGET ? FindChara(self.target) : &self;
        if (chara == nullptr) return 0;
        if (ReadCharaStatus(*chara, nItem, Param(command, 11), value)) return 1;
        // The sight of a computer-operated character ends the command; an unknown item reads 0.
        value = 0;
        return nItem == 8 ? 0 : 1;
    }
    case OPERAND_VARIABLE: {
        const std::int32_t* variable = Variable(Param(command, 10), Param(command, 11));
        // A variable kind other than 0 or 1, or a stage variable with no stage, reads as 0.
        value = variable != nullptr ? *variable : 0;
        return 1;
    }
    // An unknown operand kind leaves B at 0 and the command still goes on.
    default: return 1;
    }
}

// The operand as a percentage of the current value when the percentage mode is on.
std::int64_t Scaled(const cEdCommand& command, std::int64_t current, std::int64_t B)
{
    // With parameter 14 set, the operation uses PercentOf(current, B) instead of B. For example,
    // with current 200 and B 50, the value passed on is PercentOf(200, 50).
    return Param(command, 14) != 0 ? PercentOf(current, B) : B;
}

void OperateSystem(const cEdCommand& command, std::int64_t B)
{
    const int nOperation = Param(command, 5);
    switch (Param(command, 4)) {
    case SYS_TIME: {
        IFlowStage* stage = FlowStage();
        if (stage == nullptr) return;
        // The time is read into a local, changed with bounds 0 and 999, and written back through
        // the flow stage. With no flow stage, nothing changes.
        std::int32_t t = stage->FlowTimeLeft();
        ApplyOperation(t, Scaled(command, t, B), nOperation, 0, 999);
        stage->SetFlowTimeLeft(t);
        return;
    }
    case SYS_SCROLL_X:
        // The camera is given the new speed right after the change, with its on/off flag passed
        // unchanged, so the new speed takes effect in the scrolling. Speeds stay within -480..480.
        ApplyOperation(Stage.m_nAutoScrollSpeedX, Scaled(command, Stage.m_nAutoScrollSpeedX, B), nOperation, -480, 480);
        CameraX().SetAutoScroll(Stage.m_bAutoScrollX, Stage.m_nAutoScrollSpeedX);
        return;
    case SYS_SCROLL_Y:
        ApplyOperation(Stage.m_nAutoScrollSpeedY, Scaled(command, Stage.m_nAutoScrollSpeedY, B), nOperation, -480, 480);
        CameraY().SetAutoScroll(Stage.m_bAutoScrollY, Stage.m_nAutoScrollSpeedY);
        return;
    case SYS_SCORE:
        ApplyOperation(SaveData.nTotalScore, Scaled(command, SaveData.nTotalScore, B), nOperation, 0, kWide);
        return;
    case SYS_LIVES:
        // Unlimited lives are left alone, so the marker value is never replaced by an operated,
        // bounded number.
        if (SaveData.nLives == cSaveData::kUnlimitedLives) return;
        ApplyOperation(SaveData.nLives, Scaled(command, SaveData.nLives, B), nOperation, 0, 99);
        return;
    default: return;
    }
}

// HP (bSp false) or SP of chara.
void OperatePoints(const cEdCommand& command, cCharaBase& self, cCharaBase& chara, std::int64_t B, bool bSp)
{
    // The new value N is worked out in a local. Parameter 15 chooses what B means: 0 the raw B, 1
    // B percent of the maximum, 2 B percent of the current points. Any other mode leaves N equal
    // to the current value, a change of 0. Parameter 14 has no effect on points.
    const std::int32_t nCurrent = bSp ? chara.sp : chara.hp;
    const std::int32_t nMax = bSp ? chara.def.m_nMaxSp : chara.def.m_nMaxHp;
    std::int32_t N = nCurrent;
    switch (Param(command, 15)) {
    case 0: ApplyOperation(N, B, Param(command, 5), 0, kWide); break;
    case 1: ApplyOperation(N, PercentOf(nMax, B), Param(command, 5), 0, kWide); break;
    case 2: ApplyOperation(N, PercentOf(nCurrent, B), Param(command, 5), 0, kWide); break;
    default: break;
    }
    const int nGauge = Param(command, 16);
    if (bSp) {
        // Only the difference is passed to ChangeSP or ChangeHP, with the gauge option from
        // parameter 16, so the character's own change path applies it. For example, HP 30 and N 50
        // pass +20.
        chara.ChangeSP(WrapSub(N, nCurrent), nGauge);
        return;
    }
    chara.ChangeHP(WrapSub(N, nCurrent), 1, nGauge);
    // When another character's HP ends at 0 or below, the stage's HP-check flag is raised. The
    // character running the command is left out of this.
    if (&chara != &self && chara.hp <= 0 && lpStageField != nullptr) {
        lpStageField->m_bHpCheck = 1;
    }
}

// Maximum HP (bSp false) or maximum SP of chara; the points are lowered to the new maximum.
void OperateMaximum(const cEdCommand& command, cCharaBase& self, cCharaBase& chara, std::int64_t B, bool bSp)
{
    // The maximum is changed in place through a reference. Points above the new maximum are then
    // lowered to it: with a maximum of 100 and HP 80, a new maximum of 50 leaves HP at 50.
    std::int32_t& nMax = bSp ? chara.def.m_nMaxSp : chara.def.m_nMaxHp;
    ApplyOperation(nMax, Scaled(command, nMax, B), Param(command, 5), 0, kWide);
    std::int32_t& nPoints = bSp ? chara.sp : chara.hp;
    if (nPoints > nMax) nPoints = nMax;
    if (!bSp && &chara != &self && chara.hp <= 0 && lpStageField != nullptr) {
        lpStageField->m_bHpCheck = 1;
    }
}

// Operates on any field, with the percentage mode of parameter 14 and the given bounds.
template <class T>
void OperatePlain(const cEdCommand& command, T& target, std::int64_t B, std::int32_t nMin, std::int32_t nMax)
{
    ApplyOperation(target, Scaled(command, target, B), Param(command, 5), nMin, nMax);
}

// Parameter 4 chooses the field, and each case has its own bounds. Cases 8 and 13 also update the
// runtime values derived from the changed field.
void OperateChara(const cEdCommand& command, cCharaBase& self, cCharaBase& chara, std::int64_t B)
{
    cEdChara& d = chara.def;
    switch (Param(command, 4)) {
    // The index of the character variable comes from parameter 2, the same slot as the index of a
    // destination variable.
    case 0: OperatePlain(command, chara.charaVars[Param(command, 2)], B, -kWide, kWide); break;
    case 1: OperatePoints(command, self, chara, B, false); break;
    case 2: OperatePoints(command, self, chara, B, true); break;
    case 3: OperateMaximum(command, self, chara, B, false); break;
    case 4: OperateMaximum(command, self, chara, B, true); break;
    case 5: OperatePlain(command, d.m_nCharaId, B, 0, 99); break;
    case 6: OperatePlain(command, d.m_nZ, B, 0, 7); break;
    case 7: OperatePlain(command, d.m_nBadge, B, 0, 119); break;
    case 8:
        // The view range of a computer-operated character is never changed. The stored range is in
        // steps of 16: a value of 5 gives a runtime viewRange of 80. The stage command service,
        // when present, is told afterwards.
        if (chara.IsComputer()) break;
        OperatePlain(command, d.m_nViewRange, B, 0, 40);
        chara.viewRange = d.m_nViewRange * 16;
        if (IStageCommands* stage = StageCommandService()) {
            stage->ViewRangeChanged();
        }
        break;
    case 9: OperatePlain(command, d.m_nRamPower, B, -kWide, kWide); break;
    case 10: OperatePlain(command, d.m_nRamImpact, B, -20, 20); break;
    case 11: OperatePlain(command, d.m_nDefence, B, 0, kWide); break;
    case 12: OperatePlain(command, d.m_nImpactResist, B, 0, 20); break;
    case 13:
        OperatePlain(command, d.m_nBrake, B, 0, 200);
        // The deceleration is derived again from the new brake value, so the change affects
        // movement right away.
        chara.decel = StopToDecel(d.m_nBrake);
        break;
    case 14: OperatePlain(command, d.m_nScore, B, -kWide, kWide); break;
    default: break;
    }
}

}  // namespace

int StatusOperation(cCharaBase& self, const cEdCommand& command)
{
    std::int64_t B = 0;
    // The operand comes first: when it ends the command, no destination is touched.
    if (!Operand(command, self, B)) {
        return 0;
    }
    // Parameter 0 set to 1 sends the result to a variable (kind from parameter 1, index from
    // parameter 2), bounded by ±kWide. No character or system value changes in this case.
    if (Param(command, 0) == 1) {
        std::int32_t* variable = Variable(Param(command, 1), Param(command, 2));
        if (variable != nullptr) {
            ApplyOperation(*variable, Scaled(command, *variable, B), Param(command, 5), -kWide, kWide);
        }
        return 0;
    }
    const int nSubject = Param(command, 3);
    if (nSubject == SUBJECT_SYSTEM) {
        OperateSystem(command, B);
        return 0;
    }
    cCharaBase* chara = nSubject == SUBJECT_TARGET ? FindChara(self.target) : &self;
    if (chara == nullptr) {
        return 0;
    }
    // With parameter 17 set, an invincible character is left unchanged.
    if (Param(command, 17) != 0 && chara->def.m_nInvincible != 0) {
        return 0;
    }
    OperateChara(command, self, *chara, B);
    return 0;
}
