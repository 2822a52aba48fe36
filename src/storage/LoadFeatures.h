#pragma once

namespace Tavrin {

// What the load-time model knows of a document file before loading it.
struct LoadFeatures
{
    double payloadMB = 0.0;    // stored object data, bytes / 1,000,000
    double objectsK = 0.0;     // object rows / 1000
    double textObjectsK = 0.0; // TextObject rows / 1000
    double objects3DK = 0.0;   // rows whose type name contains "3D" / 1000
};

} // namespace Tavrin
