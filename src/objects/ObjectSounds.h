// The sounds the game objects ask for, kept out of the files that step the objects so that they
// include no sound header. Game thread.
#pragma once

// Plays Sound database id nSound, taken as a signed 16-bit value: 1 and up a Sound database
// entry, -1 to -16 the system sounds 15 to 0, 0 nothing.
void PlayObjectSound(int nSound);
// Plays system sound n of the sound table (0 and below play nothing).
void PlayObjectSystemSound(int n);
