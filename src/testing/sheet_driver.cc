/*
 * Sets up the services the drivers share, using the given ones or making their own.
 */
#include "testing/sheet_driver.h"

namespace ui {

DriverServices::DriverServices(ScriptedUiServices* services) {
  if (!services) {
    own_services_ = std::make_unique<ScriptedUiServices>();
    services = own_services_.get();
  }
  services_ = services;
  scope_ = std::make_unique<ScopedUiServices>(*services_);
}

// Members are destroyed in reverse order, so scope_ ends before own_services_ is freed.
DriverServices::~DriverServices() = default;

}  // namespace ui
