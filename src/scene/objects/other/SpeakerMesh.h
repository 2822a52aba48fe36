#pragma once

namespace Tavrin {

class EquipmentObject;

// Speaker array geometry read from a speaker array's schema values.
namespace SpeakerMesh {

struct ArrayParams
{
    int cabinetCount = 0;
    bool hasFlybar = false;
};

// The array's parameters from its plan object; defaults for null.
ArrayParams arrayFromPlan(const EquipmentObject *plan);

} // namespace SpeakerMesh

} // namespace Tavrin
