#include "scripting/ScriptHost.h"

namespace Tavrin::Scripting {

ScriptHost g_scriptHost;

} // namespace Tavrin::Scripting
