#pragma once

namespace Tavrin::Scripting::detail {

// While at least one exists, the running script's time budget does not run: placed around
// modal dialogs and long host actions. Nothing outside a run.
class BudgetPause
{
public:
    BudgetPause();
    ~BudgetPause();
    BudgetPause(const BudgetPause &) = delete;
    BudgetPause &operator=(const BudgetPause &) = delete;

private:
    bool m_engaged = false;
};

} // namespace Tavrin::Scripting::detail
