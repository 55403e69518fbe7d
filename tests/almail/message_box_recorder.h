// Records the message boxes this process asks for instead of showing them:
// user32's MessageBoxA is redirected to a recorder, so a test never waits on
// a box (and needs no display), and sees the exact arguments of each request.
#ifndef ZEMRAK_TEST_MESSAGE_BOX_RECORDER_H
#define ZEMRAK_TEST_MESSAGE_BOX_RECORDER_H

#include <windows.h>

#include <string>
#include <vector>

struct MessageBoxRequest {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

// Redirects MessageBoxA for the rest of the process; every request then
// returns result. Call before loading the code under test.
void record_message_boxes(int result);

// The requests since the last call, oldest first; forgets them.
std::vector<MessageBoxRequest> take_message_box_requests();

#endif
