#pragma once

// Python headers first: Qt's keywords clash with them.
#include <pybind11/pybind11.h>

#include <stdexcept>

namespace Tavrin::Scripting {

// Reaches Python as tavrin.ObjectGone (a LookupError) with the message unchanged.
class ObjectGoneError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reaches Python as tavrin.ReadOnlyError (an AttributeError) with the message unchanged.
class ReadOnlyError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Registers the object and document API on the module; first of the module's bind functions.
// The exception classes are made anew on every call and found through the module when an
// error is translated, so that a restarted interpreter has them too.
void bindObjects(pybind11::module_ &module);

} // namespace Tavrin::Scripting
