#include "tools/ops/SheetOps.h"

#include "core/Document.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/ProjectInfo.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "tools/ops/OperationTransaction.h"

#include <memory>

namespace Tavrin::Ops {

namespace {

// The project's record when there is one; adding a sheet never creates it just to read it.
const ProjectInfo *existingProjectInfo(const Document *document)
{
    for (const auto &owned : document->objects()) {
        if (const auto *info = qobject_cast<const ProjectInfo *>(owned.get())) {
            return info;
        }
    }
    return nullptr;
}

void copyPaper(PaperProperties *paper, const PaperProperties &from)
{
    paper->paperSize().setValue(from.paperSize().value());
    paper->orientation().setValue(from.orientation().value());
    paper->unit().setValue(from.unit().value());
    paper->customWidth().setValue(from.customWidth().value());
    paper->customHeight().setValue(from.customHeight().value());
    paper->marginLeft().setValue(from.marginLeft().value());
    paper->marginTop().setValue(from.marginTop().value());
    paper->marginRight().setValue(from.marginRight().value());
    paper->marginBottom().setValue(from.marginBottom().value());
}

} // namespace

PaperProperties *addSheet(Document *document, const QString &name,
                          const PaperProperties *templateSheet)
{
    if (!document) {
        return nullptr;
    }
    OperationTransaction transaction(document, QStringLiteral("Add Sheet"));
    auto *paper =
        static_cast<PaperProperties *>(document->addObject(std::make_unique<PaperProperties>()));
    transaction.created(paper);
    if (templateSheet) {
        copyPaper(paper, *templateSheet);
    }
    paper->label().setValue(
        name.isEmpty() ? QStringLiteral("Sheet %1").arg(PaperProperties::all(document).size())
                       : name);
    if (const ProjectInfo *info = existingProjectInfo(document)) {
        paper->titleBlockLayout().setLink(info->defaultTitleBlockLayout().target());
    }
    sheetContainer(document, paper, true);
    transaction.commit();
    return paper;
}

GeneralSceneDescription *sheetContainer(Document *document, PaperProperties *paper, bool create)
{
    if (!document || !paper) {
        return nullptr;
    }
    for (const auto &owned : document->objects()) {
        auto *canvas = qobject_cast<GeneralSceneDescription *>(owned.get());
        if (canvas && canvas->paperSetup().target() == paper) {
            return canvas;
        }
    }
    if (!create) {
        return nullptr;
    }
    auto *canvas = static_cast<GeneralSceneDescription *>(
        document->addObject(std::make_unique<GeneralSceneDescription>()));
    canvas->label().setValue(paper->label().value());
    canvas->paperSetup().setLink(paper);
    return canvas;
}

} // namespace Tavrin::Ops
