#pragma once

// Python headers first: Qt's keywords clash with them.
#include <pybind11/pybind11.h>

#include <QString>

// Python str <-> QString through UTF-8, for every binding of the scripting layer. A str that
// cannot be encoded (lone surrogates) does not convert, so the call fails with TypeError.
namespace pybind11::detail {

template <> struct type_caster<QString>
{
    PYBIND11_TYPE_CASTER(QString, const_name("str"));

    bool load(handle source, bool)
    {
        if (!source || !PyUnicode_Check(source.ptr())) {
            return false;
        }
        Py_ssize_t size = 0;
        const char *data = PyUnicode_AsUTF8AndSize(source.ptr(), &size);
        if (!data) {
            PyErr_Clear();
            return false;
        }
        value = QString::fromUtf8(data, qsizetype(size));
        return true;
    }

    static handle cast(const QString &text, return_value_policy, handle)
    {
        const QByteArray utf8 = text.toUtf8();
        return PyUnicode_FromStringAndSize(utf8.constData(), Py_ssize_t(utf8.size()));
    }
};

} // namespace pybind11::detail
