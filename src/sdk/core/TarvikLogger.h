#pragma once
// Fans every SDK event out to the loggers on its object (and any added later), in list order.
// One instance, published in Instance; it outlives scene changes.
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SingleInstance.h"
#include "sdk/core/ILogger.h"

namespace Tarvik {

class TarvikLogger : public mk::Component {
  public:
    static mk::SingleInstance<TarvikLogger> Instance;

    void awake() override;
    void onDestroy() override;

    void Log(const std::string& eventName, const KeyValues& parameters);
    // Appends a logger. A logger that is a component is dropped once it is destroyed; any other
    // logger must outlive this one.
    void AddLogger(ILogger* logger);
    void LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                      const KeyValues& otherParameters);
    void LogIAP(const std::string& productId, double revenue, const std::string& currencyCode,
                const std::string& receipt, const KeyValues& otherParameters);
    size_t loggerCount() const { return loggers.size(); }

  private:
    struct Entry {
        ILogger* logger;
        mk::Ref<mk::Component> owner; // set when the logger is a component
        bool isComponent;
    };
    std::vector<ILogger*> live();
    std::vector<Entry> loggers;
};

} // namespace Tarvik
