/*
 * Passes Windows' notices of HID devices arriving or removed to the board session: the window is
 * registered for them, and a WM_DEVICECHANGE handler calls DevicesChanged; on other platforms it
 * does nothing.
 */
#include "device/frame_device_notice.h"

#include <wx/toplevel.h>

#ifdef __WXMSW__
// clang-format off
#include <windows.h>
#include <dbt.h>
// clang-format on

#include "device/frame_board_session_state.h"

namespace {

// GUID_DEVINTERFACE_HID: every HID device interface, the boards' among them.
constexpr GUID kHidInterfaces = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

bool DevicesCameOrWent(wxWindowMSW*, WXUINT, WXWPARAM event, WXLPARAM) {
  // The kind of device is not checked, so a volume or port coming or going counts too.
  if (event == DBT_DEVICEARRIVAL || event == DBT_DEVICEREMOVECOMPLETE) Boards().DevicesChanged();
  return false;  // the message goes on to its default handling
}

}  // namespace

void FollowDeviceNotices(wxTopLevelWindow* window) {
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = kHidInterfaces;
  HDEVNOTIFY notice = RegisterDeviceNotificationW(window->GetHWND(), &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  wxWindow::MSWRegisterMessageHandler(WM_DEVICECHANGE, DevicesCameOrWent);
  window->Bind(wxEVT_DESTROY, [window, notice](wxWindowDestroyEvent& event) {
    // Destroy events of child windows propagate up to here; without the first test, a child's end
    // would stop the notices early.
    if (event.GetEventObject() == window && notice != nullptr) UnregisterDeviceNotification(notice);
    event.Skip();
  });
}
#else
void FollowDeviceNotices(wxTopLevelWindow*) {}
#endif
