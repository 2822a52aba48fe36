#include "tools/Tool.h"

namespace Tavrin {

Tool::Tool(QObject *parent) : QAction(parent)
{
    setCheckable(true);
}

} // namespace Tavrin

#include "moc_Tool.cpp"
