#include "app/win32/accessible_names.h"

#include <oleacc.h>

namespace vantrel::win32 {
namespace {

// The identifiers of oleacc.h, spelt out: the import library that comes with the headers defines
// some of them twice over and others not at all.
constexpr CLSID kAccPropServices = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID kIAccPropServices = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr MSAAPROPID kNameProperty = {
    0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
constexpr MSAAPROPID kRoleProperty = {
    0xcb905ff2, 0x7bd1, 0x4c05, {0xb3, 0xc8, 0xe6, 0xc2, 0x41, 0x36, 0x4d, 0x70}};

// The annotation service, released when it goes; empty where COM or oleacc cannot give it.
class PropServices {
 public:
  PropServices() {
    CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIAccPropServices,
                     reinterpret_cast<void**>(&services_));
  }
  ~PropServices() {
    if (services_ != nullptr) services_->Release();
  }
  PropServices(const PropServices&) = delete;
  PropServices& operator=(const PropServices&) = delete;

  IAccPropServices* operator->() const { return services_; }
  explicit operator bool() const { return services_ != nullptr; }

 private:
  IAccPropServices* services_ = nullptr;
};

}  // namespace

bool AnnotateAccessibleName(HWND control, const std::wstring& name) {
  PropServices services;
  if (!services) return false;
  std::wstring copy = name;  // the call takes a non-const pointer
  return services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                  kNameProperty, copy.data()) == S_OK;
}

bool AnnotateAccessibleRole(HWND control, long role) {
  PropServices services;
  if (!services) return false;
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = role;
  return services->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                               kRoleProperty, value) == S_OK;
}

void ClearAccessibleAnnotations(HWND control) {
  PropServices services;
  if (!services) return;
  MSAAPROPID properties[] = {kNameProperty, kRoleProperty};
  services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties, 2);
}

}  // namespace vantrel::win32
