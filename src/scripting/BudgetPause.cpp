#include "scripting/BudgetPause.h"

#include "scripting/RunState.h"
#include "scripting/RunWatcher.h"

namespace Tavrin::Scripting::detail {

BudgetPause::BudgetPause()
{
    if (g_watcher) {
        g_watcher->beginPause();
        m_engaged = true;
    }
}

BudgetPause::~BudgetPause()
{
    if (m_engaged && g_watcher) {
        g_watcher->endPause();
    }
}

} // namespace Tavrin::Scripting::detail
