#include "scene/data/Department.h"

namespace Tavrin {

Department::Department()
{
    addAttribute(&m_name, QStringLiteral("Name"));
    addAttribute(&m_description, QStringLiteral("Description"));
    addAttribute(&m_visibility, QStringLiteral("Visibility"));
    addAttribute(&m_stackOrder, QStringLiteral("StackOrder"));
    // Outside any document, so the setter records and signals nothing.
    m_visibility.setValue(1.0);
}

Department::~Department() = default;

QString Department::typeName() const
{
    return QStringLiteral("Department");
}

} // namespace Tavrin
