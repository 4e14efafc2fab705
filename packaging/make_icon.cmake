# Draws the designer's icon with the command-line tool: a small, nearly square PDF417 symbol of
# the program's name on a white card, so that it shows on dark menus too.
# cmake -DORVANE=<tool> -DOUTPUT=<file.svg> -P make_icon.cmake
execute_process(
  COMMAND ${ORVANE} --columns 1 --rows 28 --ratio 3 --module-width 1 --dpi 96 --format svg -o ${OUTPUT}.tmp Valdeen
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "orvane could not draw the icon (status ${status})")
endif()
file(READ ${OUTPUT}.tmp svg)
string(REPLACE "<g fill=" "<rect width=\"100%\" height=\"100%\" rx=\"6\" fill=\"#ffffff\"/>\n<g fill=" svg "${svg}")
file(WRITE ${OUTPUT} "${svg}")
file(REMOVE ${OUTPUT}.tmp)
