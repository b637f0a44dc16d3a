// The English text of a host error number, for lines that tell a user or a script why a file
// could not be used.
#pragma once

#include <string>

// "No such file or directory" for ENOENT, "Permission denied" for EACCES ...: the C library's
// English text whatever the locale; "error N" for a number it does not know. Any thread.
std::string ErrorText(int error);
