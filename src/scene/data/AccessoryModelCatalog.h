#pragma once

#include <QList>
#include <QString>

#include <glm/vec3.hpp>

namespace Tavrin {

// The built-in fixture accessory models (clamps, a bracket, a barndoor) with their weights and
// contact points, and the rules that choose a fixture's default mount and apply a user's choice
// of mount model and spacing. Points are in metres in the model frame: Z up, origin at the face
// where the fixture attaches, so swapping mounts never moves the fixture.
namespace AccessoryModelCatalog {

struct AccessoryModel
{
    QString name;
    QString family;
    double weightKg = 0.0;
    QString modelPath;
    QList<glm::dvec3> mountPoints;
    QList<glm::dvec3> barPoints;
    qint32 clampCount = 0;
};

struct MountInputs
{
    bool isMover = false;
    double weightKg = 0.0;
    double bodyWidthM = 0.0;
    double bodyDepthM = 0.0;
    QString name;
};

struct MountDefault
{
    QString family;
    QString model;
    qint32 clampCount = 1;
    double spacingM = 0.0;
};

extern const QString hookClampModel;
extern const QString omegaClampModel;
extern const QString omegaBracketModel;

// Built once on first use; safe to call from any thread.
const QList<AccessoryModel> &models();
const AccessoryModel *find(const QString &name);
QList<const AccessoryModel *> mountModels();
QList<glm::dvec3> barPointsAtSpacing(const AccessoryModel &item, double spacingM);
MountDefault defaultMountFor(const MountInputs &inputs);
MountDefault withModelOverride(const MountDefault &mount, const MountInputs &inputs,
                               const QString &modelName, double spacingM);

} // namespace AccessoryModelCatalog

} // namespace Tavrin
