#include "kivthirdpartyoptiondialogs.h"

namespace TavrimelApp {

bool execThirdPartyOptionDialog(int, QWidget *)
{
    return false;
}

} // namespace TavrimelApp
