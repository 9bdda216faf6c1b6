# Plays one driver script and compares its answers with the expected ones, line by line.
# An expected line may leave fields out: only the fields it names are compared (see scenario_check).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(expected ${dir}/${name}.expected.jsonl)
set(assets ${ASSETS})
# A script may bring its settings file: NAME.settings.json beside it is copied into place.
if(EXISTS ${dir}/${name}.settings.json)
  file(COPY_FILE ${dir}/${name}.settings.json ${WORK}/settings.json)
endif()
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
if(first MATCHES "^//assets=fixtures/(.*)$")
  set(assets ${FIXTURES}/${CMAKE_MATCH_1})
endif()
execute_process(COMMAND ${BIN} drive --data-dir ${WORK}/data --assets ${assets} --settings ${WORK}/settings.json
  INPUT_FILE ${SCRIPT} OUTPUT_FILE ${WORK}/answers.jsonl ERROR_FILE ${WORK}/stderr.log RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "driver exited with ${rc}; see ${WORK}/stderr.log")
endif()
# A restart script: a new process on the same data folder and settings, its answers appended.
if(EXISTS ${dir}/${name}.restart.jsonl)
  execute_process(COMMAND ${BIN} drive --data-dir ${WORK}/data --assets ${assets} --settings ${WORK}/settings.json
    INPUT_FILE ${dir}/${name}.restart.jsonl OUTPUT_FILE ${WORK}/answers2.jsonl ERROR_FILE ${WORK}/stderr2.log
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "driver (restart) exited with ${rc}; see ${WORK}/stderr2.log")
  endif()
  file(READ ${WORK}/answers2.jsonl more)
  file(APPEND ${WORK}/answers.jsonl "${more}")
endif()
execute_process(COMMAND ${BIN} scenario-check ${expected} ${WORK}/answers.jsonl RESULT_VARIABLE rc2)
if(NOT rc2 EQUAL 0)
  message(FATAL_ERROR "answers differ from ${expected}")
endif()
