#pragma once

// Gives a test its own configuration folder so that settings, keybindings.json and
// last_dirs.json never touch the user's. Create it before anything reads a setting: the
// platform settings store fixes its folder at first use, while the application configuration
// folder is looked up afresh on every call, so fresh() moves only the latter.

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

class ConfigSandbox
{
public:
    ConfigSandbox()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("TavrinTest"));
        QCoreApplication::setApplicationName(QStringLiteral("ToolsTest"));
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", m_home->path().toUtf8());
        fresh();
    }

    // A new, empty configuration folder.
    void fresh()
    {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
    }

    QString appConfigDir() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_config;
};
