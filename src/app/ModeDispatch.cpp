#include "app/ModeDispatch.h"

#include "app/CommandLine.h"
#include "core/SoftAssert.h"
#include "scene/data/CategoryFilterSettings.h"

#include <algorithm>

namespace Tavrin {

namespace {

using R = ModeDispatch::Recognition;

// The benchmark preparation runs just before this mode is tried.
const QString kFirstBenchmarkMode = QStringLiteral("--perf-gen");

ModeDispatch::Mode mode(const char *option, R recognition)
{
    return {QStringList{QString::fromLatin1(option)}, recognition};
}

bool anyPresent(const QStringList &arguments, const QStringList &options)
{
    for (const QString &option : options) {
        if (CommandLine::contains(arguments, option)) {
            return true;
        }
    }
    return false;
}

} // namespace

const QList<ModeDispatch::Mode> &ModeDispatch::order()
{
    static const QList<Mode> modes = {
        // Catalog building and maintainer tools.
        mode("--gdtf-to-library", R::FromIndexOne),
        mode("--refresh-thumbnails", R::FromIndexOne),
        mode("--publish-library", R::FromIndexOne),
        mode("--export-starter-styles", R::FromIndexOne),
        mode("--export-generic-truss", R::FromIndexOne),
        {{QStringLiteral("--export-authored-rows"), QStringLiteral("--import-authored-rows")},
         R::FromIndexOne},
        mode("--export-generic-speakers", R::FromIndexOne),
        mode("--export-generic-led-panels", R::FromIndexOne),
        mode("--nest-lighting-folders", R::FromIndexOne),
        // Self-tests, the script runner and the template generator.
        mode("--usage-selftest", R::Present),
        mode("--python-run", R::FromIndexZero),
        mode("--python-selftest", R::Present),
        mode("--dmx-patch-test", R::Present),
        mode("--title-block-layout-test", R::Present),
        mode("--generate-templates", R::FromIndexOne),
        mode("--title-block-sheet-test", R::Present),
        mode("--gdtf-place-test", R::FromIndexOne),
        mode("--gdtf-place-transform-test", R::FromIndexOne),
        // Document builders and rendering checks.
        mode("--hlr-fixture", R::FromIndexOne),
        mode("--mesh-topo-diag", R::FromIndexOne),
        mode("--svg-build-tavrin", R::FromIndexOne),
        mode("--mesh-actor-build-tavrin", R::FromIndexOne),
        mode("--mesh-instance-build-tavrin", R::FromIndexOne),
        mode("--asset-editor-shot", R::FromIndexOne),
        mode("--gdtf-build-tavrin", R::FromIndexOne),
        mode("--gdtf-live-2d-test", R::FromIndexOne),
        mode("--viewport-lineart-test", R::FromIndexOne),
        mode("--ortho-scale-test", R::Present),
        mode("--sheet-export-test", R::FromIndexOne),
        mode("--grab3d-reuse-test", R::FromIndexOne),
        mode("--viewport-tile-test", R::FromIndexOne),
        mode("--image-sheet-test", R::FromIndexOne),
        mode("--annotation-sheet-test", R::FromIndexOne),
        mode("--viewport-layer-hide-test", R::Present),
        mode("--zorder-test", R::FromIndexOne),
        mode("--alt-dup-3d-test", R::Present),
        mode("--keyboard-preview", R::FromIndexZero),
        mode("--tilted-pair-test", R::FromIndexZero),
        mode("--stage-deck-test", R::Present),
        mode("--group-3d-test", R::Present),
        mode("--alt-dup-3d-perf", R::FromIndexOne),
        mode("--equipment-interaction-perf", R::FromIndexOne),
        // Headless exports and round trips.
        mode("--export-png", R::FromIndexOne),
        mode("--export-png-3d", R::FromIndexOne),
        mode("--export-png-2d", R::FromIndexOne),
        mode("--proj-depth-debug", R::FromIndexOne),
        mode("--export-dxf", R::FromIndexOne),
        mode("--scene-manifest", R::FromIndexOne),
        mode("--mvr-roundtrip-test", R::Present),
        mode("--mvr-import-test", R::Present),
        mode("--export-mvr", R::Present),
        mode("--store-roundtrip", R::FromIndexOne),
        mode("--model-roundtrip-test", R::FromIndexOne),
        mode("--perf-check-native", R::FromIndexOne),
        // Synthetic documents and benchmarks.
        mode("--perf-gen", R::Present),
        mode("--perf-gen-rig", R::Present),
        mode("--perf-interact", R::Present),
        mode("--perf-bench", R::Present),
        mode("--perf-open-settle", R::Present),
        mode("--mem-audit-idle", R::Present),
        mode("--perf-3d-pick", R::Present),
        mode("--perf-transform", R::Present),
        mode("--perf-bulk-transform", R::Present),
        mode("--perf-lifecycle", R::Present),
        // The renderer smoke test window.
        mode("TAVRIN_CANVAS_TEST", R::Environment),
    };
    return modes;
}

const QStringList &ModeDispatch::unfilteredRenderOptions()
{
    static const QStringList options = {
        QStringLiteral("--export-png"),
        QStringLiteral("--export-png-2d"),
        QStringLiteral("--export-png-3d"),
        QStringLiteral("--alt-dup-3d-perf"),
        QStringLiteral("--equipment-interaction-perf"),
    };
    return options;
}

const QStringList &ModeDispatch::benchmarkOptions()
{
    static const QStringList options = {
        QStringLiteral("--perf-bench"),          QStringLiteral("--perf-open-settle"),
        QStringLiteral("--perf-3d-pick"),        QStringLiteral("--perf-transform"),
        QStringLiteral("--perf-bulk-transform"), QStringLiteral("--perf-lifecycle"),
        QStringLiteral("--perf-interact"),       QStringLiteral("--mem-audit-idle"),
    };
    return options;
}

bool ModeDispatch::addMode(const QString &key, Runner runner)
{
    TAVRIN_ASSERT(runner, return false);
    const QList<Mode> &modes = order();
    const bool known = std::any_of(modes.cbegin(), modes.cend(), [&key](const Mode &mode) {
        return mode.options.constFirst() == key;
    });
    TAVRIN_ASSERT(known, return false);
    m_runners.insert(key, std::move(runner));
    return true;
}

bool ModeDispatch::recognises(const Mode &mode, const QStringList &arguments)
{
    for (const QString &option : mode.options) {
        switch (mode.recognition) {
        case Recognition::Present:
        case Recognition::FromIndexZero:
            if (CommandLine::indexOf(arguments, option, 0) >= 0) {
                return true;
            }
            break;
        case Recognition::FromIndexOne:
            if (CommandLine::indexOf(arguments, option, 1) >= 0) {
                return true;
            }
            break;
        case Recognition::Environment:
            if (qEnvironmentVariableIntValue(qPrintable(option)) != 0) {
                return true;
            }
            break;
        }
    }
    return false;
}

std::optional<int> ModeDispatch::run(const QStringList &arguments) const
{
    if (anyPresent(arguments, unfilteredRenderOptions())) {
        CategoryFilterSettings::instance()->showAllForSession();
    }
    for (const Mode &mode : order()) {
        const QString &key = mode.options.constFirst();
        if (key == kFirstBenchmarkMode && anyPresent(arguments, benchmarkOptions())) {
            // The main window reads this when it is built and then skips its welcome,
            // release-notes and update dialogs.
            qputenv("TAVRIN_NO_STARTUP_DIALOGS", "1");
            CategoryFilterSettings::instance()->showAllForSession();
        }
        const auto runner = m_runners.constFind(key);
        if (runner != m_runners.constEnd() && recognises(mode, arguments)) {
            return runner.value()(arguments);
        }
    }
    return std::nullopt;
}

} // namespace Tavrin
