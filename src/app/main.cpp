#include "app/HID-TestApp.h"

wxIMPLEMENT_APP(HID_TestFrmApp);
