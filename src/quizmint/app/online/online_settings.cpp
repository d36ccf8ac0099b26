#include "quizmint/app/online/online_settings.h"

#include <wx/config.h>

OnlineSettings LoadOnlineSettings()
{
    OnlineSettings settings;
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config)
        return settings;
    settings.serverUrl = config->Read("Online/ServerUrl", settings.serverUrl);
    settings.reportServerUrl = config->Read("Online/ReportServerUrl", settings.reportServerUrl);
    settings.updatesPublicKey = config->Read("Online/UpdatesPublicKey", settings.updatesPublicKey);
    settings.caFile = config->Read("Online/CaFile", settings.caFile);
    return settings;
}
