// main frame
