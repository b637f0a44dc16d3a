// Item kinds 10 .. 20: the graphics-command bodies on the player. Game thread only.
#include "objects/item/ItemGraphicsCommands.h"

#include <cstdint>

#include "definitions/CommandInfo.h"
#include "objects/chara/cPlayer.h"
#include "objects/commands/GraphicsCommands.h"
#include "objects/item/ItemCommandTable.h"

namespace {

// The item-table form of a body.
template <int (*Body)(cCharaBase&, const cEdCommand&)>
int ItemHandler(cPlayer& player, const cEdCommand& command)
{
    // Adapts a body that acts on any character to the item table's player signature.
    return Body(player, command);
}

int AnimeItem(cPlayer& player, const cEdCommand& command)
{
    // The current item animation key is passed, so that the animation belongs to the flow running
    // the item list, or to none.
    return AnimeCommand(player, command, ItemAnimeKey());
}

int SoundItem(cPlayer& player, const cEdCommand& command)
{
    // The sound body takes its arguments in the opposite order.
    return SoundCommand(command, player);
}

int BgmItem(cPlayer& /*player*/, const cEdCommand& command)
{
    // The music body does not need the player.
    return BgmCommand(command);
}

// The graphic change heads eleven consecutive item kinds, kFirstKind through kFirstKind + 10.
constexpr int kFirstKind = 25 - kItemKindOffset;  // the graphic change

}  // namespace

void InstallItemGraphicsCommands()
{
    ItemCommandFuncTable::Register(kFirstKind + 0, ItemHandler<GraphicChangeCommand>);
    ItemCommandFuncTable::Register(kFirstKind + 1, ItemHandler<AnimeSetCommand>);
    ItemCommandFuncTable::Register(kFirstKind + 2, AnimeItem);
    ItemCommandFuncTable::Register(kFirstKind + 3, ItemHandler<EffectCommand>);
    ItemCommandFuncTable::Register(kFirstKind + 4, ItemHandler<CharaEffectCommand>);
    ItemCommandFuncTable::Register(kFirstKind + 5, ItemHandler<ScrEffectCommand>);
    ItemCommandFuncTable::Register(kFirstKind + 6, ItemHandler<PictureCommand>);
    ItemCommandFuncTable::Register(kFirstKind + 7, ItemHandler<ScreenColorCommand>);
    ItemCommandFuncTable::Register(kFirstKind + 8, ItemHandler<BackgroundCommand>);
    ItemCommandFuncTable::Register(kFirstKind + 9, SoundItem);
    ItemCommandFuncTable::Register(kFirstKind + 10, BgmItem);
}
