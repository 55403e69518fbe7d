/*
 * Routes menu choices and message openings to the conversion, which openings reach only while
 * automatic conversion is on.
 */
#include "commands.h"

#include "becky_api.h"
#include "conversion.h"
#include "settings.h"

void WINAPI convert_command(HWND /*window*/, LPARAM /*unused*/) {
    convert_current_message();
}

void WINAPI auto_conversion_command(HWND /*window*/, LPARAM /*unused*/) {
    // Must precede the reopening, which reads the new setting.
    toggle_auto_conversion();
    CBeckyAPI& api = becky_api();
    api.SetCurrentMail(api.GetCurrentMail());
}

void open_mail() {
    if (auto_conversion_on()) convert_current_message();
}
