#pragma once

#include "scene/objects/other/CompositeObject.h"

namespace Tavrin {

class Document;

// A tag composite whose member objects are generated from a tag style. Its children are
// derived data: code that copies or compares documents treats them as part of the tag.
// So far only the identity and the two style entry points exist; the style machinery that
// fills them in comes with the paperwork tools.
class DataTagInstance : public CompositeObject
{
    Q_OBJECT

public:
    DataTagInstance();
    ~DataTagInstance() override;

    QString typeName() const override;

    // Rebuilds the children from the tag's style.
    virtual void buildFromStyle(Document *document);
    // Brings an existing tag in line with its style without rebuilding it from scratch.
    virtual void syncToStyle(Document *document);
};

} // namespace Tavrin
