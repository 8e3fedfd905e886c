# Read by CTest after the test programs' lists: labels the slow tests so
# that the "quick" test preset can leave them out of the edit-build-test
# loop (CI runs everything). web: drives the web engine; e2e: starts the
# programs themselves; stress: several processes race on one file.
set(_lumivox_labels
  "web"        "^(HTMLDialogTest|UpdaterTest|AutoUpdateTest|WebBrowserTest|RemotePageSafetyTest|MainFormCommandsTest)\\."
  "e2e"        "^(DiscEndToEndTest|WizardEndToEnd|WizardStart|WizardCrashReport|MenuCrashReport)\\."
  "stress"     "^Registry\\.(Two|Four)Processes")
foreach(_list lumivox_ui_web_tests_TESTS lumivox_menu_tests_TESTS lumivox_wizard_tests_TESTS lumivox_platform_tests_TESTS)
  foreach(_test IN LISTS ${_list})
    set(_labels)
    set(_pairs ${_lumivox_labels})
    while(_pairs)
      list(POP_FRONT _pairs _label _pattern)
      if(_test MATCHES "${_pattern}")
        list(APPEND _labels ${_label})
      endif()
    endwhile()
    if(_labels)
      set_tests_properties(${_test} PROPERTIES LABELS "${_labels}")
    endif()
  endforeach()
endforeach()
