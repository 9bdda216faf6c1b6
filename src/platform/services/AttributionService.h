#pragma once
// The attribution service, a local stand-in: start, events by token and ad revenue, each recorded in
// OutsideEvents as {"service":"attribution","name":"start"|"event"|"ad_revenue","params":[[k, v], ...]}.
// Nothing is tracked before start() with a non-empty app token.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mk {

class AttributionService {
  public:
    enum class Environment { Sandbox, Production };
    enum class LogLevel { Verbose, Suppress };
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    struct Event {
        std::string token;
        Pairs callbackParameters;
        std::optional<std::pair<double, std::string>> revenue; // amount, currency
        void addCallbackParameter(std::string key, std::string value) {
            callbackParameters.emplace_back(std::move(key), std::move(value));
        }
        void setRevenue(double amount, std::string currency) {
            revenue = std::make_pair(amount, std::move(currency));
        }
    };
    struct AdRevenue {
        std::string source;
        double revenue = 0;
        std::string currency;
        std::string network, unit, placement;
        Pairs callbackParameters;
        void addCallbackParameter(std::string key, std::string value) {
            callbackParameters.emplace_back(std::move(key), std::move(value));
        }
    };

    static void start(const std::string& appToken, Environment environment, LogLevel logLevel);
    static bool started();
    static void trackEvent(const Event& event);
    static void trackAdRevenue(const AdRevenue& revenue);
    static void reset();
};

} // namespace mk
