// The per-test module fixture.
#include "support/module_fixture.h"

std::string modulePath() { return VISTREL_ARX_PATH; }

void ModuleTest::SetUp() { sim::reset(); }

void ModuleTest::TearDown() {
  if (module) stop();
  sim::reset();
}

void ModuleTest::load() {
  std::string error;
  module = sim::editor::ArxModule::load(modulePath(), &error);
  ASSERT_TRUE(module) << error;
}

AcRx::AppRetCode ModuleTest::start() {
  if (!module) load();
  if (!module) return AcRx::kRetError;
  AcRx::AppRetCode r = module->send(AcRx::kInitAppMsg);
  started = r == AcRx::kRetOK;
  return r;
}

void ModuleTest::startWithDrawing() {
  ASSERT_EQ(start(), AcRx::kRetOK);
  ASSERT_EQ(send(AcRx::kLoadDwgMsg), AcRx::kRetOK);
}

AcRx::AppRetCode ModuleTest::send(AcRx::AppMsgCode msg) {
  if (msg == AcRx::kLoadDwgMsg) drawingLoaded = true;
  if (msg == AcRx::kUnloadDwgMsg) drawingLoaded = false;
  return module->send(msg);
}

void ModuleTest::stop() {
  if (!module) return;
  if (drawingLoaded) send(AcRx::kUnloadDwgMsg);
  if (started) module->send(AcRx::kUnloadAppMsg);
  started = false;
  unload();
}

void ModuleTest::unload() { module.reset(); }
