/*
 * Each adapter passes an editor call straight to its repository and returns that repository's own
 * task, adding no state or error handling.
 */
#pragma once

#include <tavro/bloc/write/editor_ports.hpp>
#include <tavro/data/binder_repository.hpp>
#include <tavro/data/plan_repository.hpp>

// The editor's ports served by the binder and plan repositories.
namespace tavro::app {

class BinderEditorPort : public bloc::EditorBinderPort {
 public:
  explicit BinderEditorPort(data::BinderRepository& binder) : binder_(binder) {}
  platform::Task<std::string> split(std::string docId, format::DocumentText first,
                                    format::DocumentText second) override {
    // The by-value parameters are moved on, so neither document text is copied again here.
    return binder_.split(std::move(docId), std::move(first), std::move(second));
  }

 private:
  data::BinderRepository& binder_;
};

class PlanEditorPort : public bloc::EditorPlanPort {
 public:
  explicit PlanEditorPort(data::PlanRepository& plan) : plan_(plan) {}
  platform::Task<std::vector<format::CodexEntry>> codex() override { return plan_.codex(); }

 private:
  // Borrowed, not owned: the repository must outlive this port.
  data::PlanRepository& plan_;
};

}  // namespace tavro::app
