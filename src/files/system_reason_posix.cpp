/*
 * Here errno alone identifies the failure, so strerror's text is enough.
 */
#include <cstring>

#include "files/system_reason.h"

namespace rvx51 {

std::string SystemReason(int error) { return std::strerror(error); }

}  // namespace rvx51
