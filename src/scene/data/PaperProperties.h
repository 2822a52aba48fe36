#pragma once

#include "core/DocumentObject.h"

namespace Tavrin {

// One sheet's paper settings. For now only its identity: a canvas whose "PaperSetup" link
// resolves to one of these is a sheet, and its id names the sheet's cached preview. Size,
// margins and the title block come with the paperwork data.
class PaperProperties : public DocumentObject
{
    Q_OBJECT

public:
    PaperProperties();
    ~PaperProperties() override;

    QString typeName() const override;
};

} // namespace Tavrin
