#include "platform/win/ErrorText.h"

#include <cstring>

std::string ErrorText(int error)
{
    // strerrordesc_np, unlike strerror, never follows the locale and keeps no shared buffer.
    const char* text = ::strerrordesc_np(error);
    return text != nullptr ? std::string(text) : "error " + std::to_string(error);
}
